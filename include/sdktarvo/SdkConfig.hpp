#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The settings a host hands to the library at start-up.

#include "sdktarvo/platform/SdkConfig.hpp"

using SDKTSdkConfig = tarvo::platform::SdkConfig;
using SDKTBackendEndpoint = tarvo::platform::BackendEndpoint;
using SDKTHttpSettings = tarvo::platform::HttpSettings;
using SDKTImageLimits = tarvo::platform::ImageLimits;
