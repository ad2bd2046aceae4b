#include "platform/SettingWarnings.hpp"

#include <string>

#include "platform/Log.hpp"

namespace tarvo::platform {

void warnAboutEmptySettings(const SdkConfig& config, std::string_view starting,
                            std::initializer_list<Setting> settings) {
    for (Setting setting : settings) {
        const bool key = setting == Setting::ApiGatewayKey;
        if (!(key ? config.apiGatewayKey : config.organizationId).empty()) continue;
        printError("Warning: " + std::string(starting) + " starts with an empty " +
                   (key ? "apiGatewayKey" : "organizationId") + " setting; its requests go out " +
                   (key ? "with an empty x-api-key" : "for an empty organization"));
    }
}

}  // namespace tarvo::platform
