#pragma once

#include <memory>
#include <string>

#include "platform/WebView.hpp"
#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/core/userstory/BaseWebViewInterface.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"

namespace tarvo::viewframe {

// The classic frame's web-view side. Construction loads the page (or the error page), turns
// on JavaScript and registers `activity` for "_tarvoBridge_", "appLoadFinish" and
// "switchGoBackButton", in that order. The handlers hold `activity` weakly: the screen owns
// the web view.
class WebViewImpl final : public BaseWebViewInterface {
public:
    WebViewImpl(std::shared_ptr<platform::WebView> webView,
                std::weak_ptr<ScriptMessageHandler> activity, Configuration dataConfig,
                const std::string& staticFilesOrigin);

    const std::shared_ptr<platform::WebView>& getWebView() const { return webView_; }
    const std::weak_ptr<ScriptMessageHandler>& getActivity() const { return activity_; }
    const Configuration& getDataConfig() const { return dataConfig_; }

    bool loadUrlOnWebView(const std::string& url) override;
    bool loadWebViewSettings() override;
    std::string getUrl() const override;
    // Not implemented: throw.
    void clearCache() override;
    void clearHistory() override;

    // The page's message names, in registration order.
    static constexpr const char* kMessageNames[] = {"_tarvoBridge_", "appLoadFinish",
                                                    "switchGoBackButton"};

private:
    std::shared_ptr<platform::WebView> webView_;
    std::weak_ptr<ScriptMessageHandler> activity_;
    Configuration dataConfig_;
};

}  // namespace tarvo::viewframe
