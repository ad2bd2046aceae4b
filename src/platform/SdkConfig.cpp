/*
 * Joins backend addresses from their parts and picks the default data directory from the
 * environment.
 */
#include "platform/SdkConfig.hpp"

#include <cstdlib>

namespace tarvo::platform {

// Adds no slash after the stage, so `path` brings its own: stage "dev" and path "/items" end in
// "/dev/items".
std::string BackendEndpoint::url(std::string_view path) const {
    std::string out = baseUrl;
    out += '/';
    out += stage;
    out += path;
    return out;
}

std::filesystem::path SdkConfig::defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, as the XDG rules ask.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "sdktarvo";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "sdktarvo";
    return std::filesystem::path("sdktarvo-data");
}

}  // namespace tarvo::platform
