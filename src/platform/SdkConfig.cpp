#include "platform/SdkConfig.hpp"

#include <cstdlib>

#include "platform/Log.hpp"

namespace tarvo::platform {

std::string BackendEndpoint::url(std::string_view path) const {
    std::string out = baseUrl;
    out += '/';
    out += stage;
    out += path;
    return out;
}

std::filesystem::path SdkConfig::defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "sdktarvo";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "sdktarvo";
    return std::filesystem::path("sdktarvo-data");
}

void SdkConfig::warnAboutEmptySettings(std::string_view starting,
                                       std::initializer_list<Setting> settings) const {
    for (Setting setting : settings) {
        const bool key = setting == Setting::ApiGatewayKey;
        if (!(key ? apiGatewayKey : organizationId).empty()) continue;
        printError("Warning: " + std::string(starting) + " starts with an empty " +
                  (key ? "apiGatewayKey" : "organizationId") + " setting; its requests go out " +
                  (key ? "with an empty x-api-key" : "for an empty organization"));
    }
}

}  // namespace tarvo::platform
