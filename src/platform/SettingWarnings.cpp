/*
 * Looks up the name, the value and the effect of emptiness for each setting the caller lists, and
 * prints an error line for those that are empty.
 */
#include "platform/SettingWarnings.hpp"

#include <string>

#include "platform/LogLine.hpp"

namespace tarvo::platform {

namespace {

struct Described {
    const char* name;
    // Refers into the config, so a Described must not outlive the config it was made from.
    const std::string& value;
    // What happens while it is empty.
    const char* consequence;
};

Described describe(const SdkConfig& config, Setting setting) {
    switch (setting) {
        case Setting::ApiGatewayKey:
            return {"apiGatewayKey", config.apiGatewayKey,
                    "its requests go out with an empty x-api-key"};
        case Setting::OrganizationId:
            return {"organizationId", config.organizationId,
                    "its requests go out for an empty organization"};
        // Leaves for the return after the switch, which gives the function an answer on every
        // path. With no default case, a compiler can still warn when a new Setting is not handled.
        case Setting::StaticFilesOrigin:
            break;
    }
    return {"staticFilesOrigin", config.staticFilesOrigin,
            "a screen with no page to show loads no error page"};
}

}  // namespace

void warnAboutEmptySettings(const SdkConfig& config, std::string_view starting,
                            std::initializer_list<Setting> settings) {
    for (Setting setting : settings) {
        const Described described = describe(config, setting);
        if (!described.value.empty()) continue;
        printError("Warning: {} starts with an empty {} setting; {}", shown(starting),
                   shown(described.name), shown(described.consequence));
    }
}

}  // namespace tarvo::platform
