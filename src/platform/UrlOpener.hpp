#pragma once

#include <string>
#include <string_view>

namespace tarvo::platform {

// What asking the system to open an address did.
struct OpenOutcome {
    bool opened = false;
    // Why nothing opened; empty when it opened.
    std::string failure;
};

// Opens addresses in outside apps: map directions, system settings pages, web pages.
class UrlOpener {
  public:
    // The address of the application's own page in the system settings.
    static constexpr std::string_view settingsUrl = "app-settings:";

    UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;
    virtual ~UrlOpener() = default;

    // Whether some installed app handles the address's scheme. Main thread.
    virtual bool canOpen(std::string_view url) = 0;
    // Asks the system to open the address and reports what happened: an address nothing
    // handles, or a launch that failed, answers opened = false with the reason. Main thread.
    virtual OpenOutcome open(std::string_view url) = 0;
};

}  // namespace tarvo::platform
