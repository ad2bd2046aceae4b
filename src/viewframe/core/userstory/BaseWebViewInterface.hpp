#pragma once

#include <string>

namespace tarvo::viewframe {

// The web-view side of a frame, as the web-view presenter drives it.
class BaseWebViewInterface {
public:
    virtual ~BaseWebViewInterface() = default;

    // Requests `url`; a text that is no URL fails with a failure without message.
    virtual bool loadUrlOnWebView(const std::string& url) = 0;
    // Turns on the page's JavaScript and registers the screen for the page's messages.
    virtual bool loadWebViewSettings() = 0;
    // The configured address (not what the web view shows now).
    virtual std::string getUrl() const = 0;
    virtual void clearCache() = 0;
    virtual void clearHistory() = 0;
};

}  // namespace tarvo::viewframe
