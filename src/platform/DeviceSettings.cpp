#include "platform/DeviceSettings.hpp"

#include "platform/InstalledSetting.hpp"

namespace tarvo::platform {

namespace {

InstalledSetting<DeviceSettings>& installed() {
    static InstalledSetting<DeviceSettings> settings;
    return settings;
}

}  // namespace

DeviceSettings deviceSettings() { return installed().get(); }

void installDeviceSettings(const DeviceSettings& settings) { installed().install(settings); }

}  // namespace tarvo::platform
