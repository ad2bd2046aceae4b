/*
 * Keeps one DeviceSettings for the whole process in a function-local static, built on first use,
 * which the getter and the installer share.
 */
#include "platform/DeviceSettings.hpp"

#include "platform/InstalledSetting.hpp"

namespace tarvo::platform {

namespace {

InstalledSetting<DeviceSettings>& settingsSlot() {
    static InstalledSetting<DeviceSettings> settings;
    return settings;
}

}  // namespace

DeviceSettings deviceSettings() { return settingsSlot().get(); }

void installDeviceSettings(const DeviceSettings& settings) { settingsSlot().install(settings); }

}  // namespace tarvo::platform
