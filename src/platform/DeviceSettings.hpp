#pragma once

#include "platform/SdkConfig.hpp"

namespace tarvo::platform {

// The device waits of the start-up's SdkConfig, where the devices read them when they start to
// wait: the camera is the host's and the location request the page's, so neither is made with
// the configuration in hand. The defaults until a start-up installs its own. Any thread.
DeviceSettings deviceSettings();
void installDeviceSettings(const DeviceSettings& settings);

}  // namespace tarvo::platform
