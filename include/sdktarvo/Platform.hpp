#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// What the library takes from its host's platform: the main queue, the log, HTTP, the secure
// store, the clock, the devices (camera, pictures, contacts, location) and the host's images,
// each a port with the implementations a Linux host uses, and the window a Linux host shows
// the library's screens in.

#include "sdktarvo/platform/AssetProvider.hpp"
#include "sdktarvo/platform/Camera.hpp"
#include "sdktarvo/platform/Clock.hpp"
#include "sdktarvo/platform/ContactStore.hpp"
#include "sdktarvo/platform/HttpClient.hpp"
#include "sdktarvo/platform/ImagePicker.hpp"
#include "sdktarvo/platform/LocationProvider.hpp"
#include "sdktarvo/platform/Log.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
#include "sdktarvo/platform/NsQueueDispatcher.hpp"
#include "sdktarvo/platform/SecureKeyValueStore.hpp"
#include "sdktarvo/platform/ThreadMainQueue.hpp"
#include "sdktarvo/platform/TimerScheduler.hpp"
#include "sdktarvo/platform/linux/CurlHttpClient.hpp"
#include "sdktarvo/platform/linux/FileSecureKeyValueStore.hpp"
#include "sdktarvo/platform/linux/GLibMainQueue.hpp"
#include "sdktarvo/platform/linux/GeoClueLocationProvider.hpp"
#include "sdktarvo/platform/linux/ui/HostWindow.hpp"
