#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The host facade under its exported names: the object that starts and drives the library,
// its start-up flag, what a start-up takes and answers, and the wrapper of the host's view
// controller on which the library opens its screens.

#include "sdktarvo/appmanagement/store/configuration/DBHelper.hpp"
#include "sdktarvo/facade/ActivityWrapper.hpp"
#include "sdktarvo/facade/SDKTarvoApi.hpp"
#include "sdktarvo/facade/MinimalViewFrameViewControllerLibraryKt.hpp"
#include "sdktarvo/facade/StartSettings.hpp"

using SDKTSDKTarvoApi = tarvo::facade::SDKTarvoApi;
using SDKTValidateInitialized = tarvo::facade::ValidateInitialized;
using SDKTDBHelper = tarvo::appmanagement::DBHelper;
using SDKTStartSettings = tarvo::facade::StartSettings;
using SDKTLogSettings = tarvo::facade::LogSettings;
using SDKTInitResult = tarvo::facade::InitResult;
using SDKTActivityWrapper = tarvo::facade::ActivityWrapper;
