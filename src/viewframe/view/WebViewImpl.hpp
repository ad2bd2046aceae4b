#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/WebView.hpp"
#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/core/userstory/BaseWebViewInterface.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"

namespace tarvo::viewframe {

// What the frames' web-view sides share: loading a url, turning on JavaScript and registering
// the screen for the page's messages. The handlers hold `activity` weakly: the screen owns the
// web view.
class PageWebView : public BaseWebViewInterface {
public:
    const std::shared_ptr<platform::WebView>& getWebView() const { return webView_; }
    const std::weak_ptr<ScriptMessageHandler>& getActivity() const { return activity_; }
    const Configuration& getDataConfig() const { return dataConfig_; }

    bool loadUrlOnWebView(const std::string& url) override;
    bool loadWebViewSettings() override;
    std::string getUrl() const override;

protected:
    // `messageNames` must outlive the object (the frames pass their static lists).
    PageWebView(std::shared_ptr<platform::WebView> webView,
                std::weak_ptr<ScriptMessageHandler> activity, Configuration dataConfig,
                std::span<const char* const> messageNames);
    // Loads the configured page (or the error page when there is none or it is refused), then
    // applies the settings. Run by the final class's constructor, so its overrides are reached.
    void start(const std::string& staticFilesOrigin);

private:
    std::shared_ptr<platform::WebView> webView_;
    std::weak_ptr<ScriptMessageHandler> activity_;
    Configuration dataConfig_;
    std::span<const char* const> messageNames_;
};

// The classic frame's web-view side. Construction loads the page (or the error page), turns
// on JavaScript and registers `activity` for "_tarvoBridge_", "appLoadFinish" and
// "switchGoBackButton", in that order.
class WebViewImpl final : public PageWebView {
public:
    WebViewImpl(std::shared_ptr<platform::WebView> webView,
                std::weak_ptr<ScriptMessageHandler> activity, Configuration dataConfig,
                const std::string& staticFilesOrigin);

    // Not implemented: throw.
    void clearCache() override;
    void clearHistory() override;

    // The page's message names, in registration order.
    static constexpr const char* kMessageNames[] = {"_tarvoBridge_", "appLoadFinish",
                                                    "switchGoBackButton"};
};

}  // namespace tarvo::viewframe
