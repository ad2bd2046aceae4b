#pragma once

// The host facade under its exported names: the object that starts and drives the library,
// its start-up flag, and what a start-up takes and answers.

#include "sdktarvo/appmanagement/store/configuration/DBHelper.hpp"
#include "sdktarvo/facade/SDKTarvoApi.hpp"
#include "sdktarvo/facade/MinimalViewFrameViewControllerLibraryKt.hpp"
#include "sdktarvo/facade/StartSettings.hpp"

using SDKTSDKTarvoApi = tarvo::facade::SDKTarvoApi;
using SDKTValidateInitialized = tarvo::facade::ValidateInitialized;
using SDKTDBHelper = tarvo::appmanagement::DBHelper;
using SDKTStartSettings = tarvo::facade::StartSettings;
using SDKTLogSettings = tarvo::facade::LogSettings;
using SDKTInitResult = tarvo::facade::InitResult;
