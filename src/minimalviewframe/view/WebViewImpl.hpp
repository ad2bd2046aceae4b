#pragma once

#include <memory>
#include <string>

#include "viewframe/view/WebViewImpl.hpp"

namespace tarvo::minimalviewframe {

// The minimal frame's web-view side. Construction loads the page (or the error page), turns
// on JavaScript and registers `activity` for the minimal bridge's five messages, in the order
// of `kMessageNames`. Clearing the cache or the history is only logged.
class WebViewImpl final : public viewframe::PageWebView {
public:
    WebViewImpl(std::shared_ptr<platform::WebView> webView,
                std::weak_ptr<viewframe::ScriptMessageHandler> activity,
                viewframe::Configuration dataConfig, const std::string& staticFilesOrigin);

    bool loadWebViewSettings() override;
    void clearCache() override;
    void clearHistory() override;

    // "_tarvoBridge_" and "minimal" both carry the bridge's envelope.
    static constexpr const char* kMessageNames[] = {
        "_tarvoBridge_", "appLoadFinish", "getpaymentServicesConfig", "minimal",
        "switchGoBackButton"};
};

}  // namespace tarvo::minimalviewframe
