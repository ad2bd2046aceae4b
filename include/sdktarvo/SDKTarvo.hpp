#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// Everything a host of the library includes.

#include "sdktarvo/Bus.hpp"
#include "sdktarvo/Camera.hpp"
#include "sdktarvo/Facade.hpp"
#include "sdktarvo/MinimalViewFrame.hpp"
#include "sdktarvo/Platform.hpp"
#include "sdktarvo/SdkConfig.hpp"
#include "sdktarvo/Store.hpp"
#include "sdktarvo/facade/InfoApplication.hpp"
#include "sdktarvo/facade/MicroFrontInfo.hpp"
#include "sdktarvo/facade/PaymentMAInfo.hpp"
#include "sdktarvo/facade/UserInfo.hpp"
#include "sdktarvo/Topics.hpp"
#include "sdktarvo/Version.hpp"
#include "sdktarvo/foundation/Failure.hpp"
#include "sdktarvo/resourcedevice/OCRINEFunctionalityService.hpp"
#include "sdktarvo/viewframe/adapter/ConfigurationImpl.hpp"
