/*
 * Connects a web view to its configuration and to the screen's message handler. The final class's
 * constructor calls start, where a temporary presenter is given this object and does its work
 * through the interface's methods.
 */
#include "viewframe/view/WebViewImpl.hpp"

#include "viewframe/core/userstory/NotImplemented.hpp"
#include "viewframe/presenter/WebViewPresenter.hpp"

namespace tarvo::viewframe {

PageWebView::PageWebView(std::shared_ptr<platform::WebView> webView,
                         std::weak_ptr<ScriptMessageHandler> activity, Configuration dataConfig,
                         std::span<const char* const> messageNames)
    : webView_(std::move(webView)),
      activity_(std::move(activity)),
      dataConfig_(std::move(dataConfig)),
      messageNames_(messageNames) {}

void PageWebView::start(const std::string& staticFilesOrigin) {
    // Does its work while constructed; nothing keeps it afterwards.
    WebViewPresenter(*this, dataConfig_, staticFilesOrigin);
}

bool PageWebView::loadUrlOnWebView(const std::string& url) {
    webView_->loadUrl(url);
    return true;
}

bool PageWebView::loadWebViewSettings() {
    webView_->setJavaScriptEnabled(true);
    webView_->setJavaScriptCanOpenWindowsAutomatically(true);
    for (const char* name : messageNames_) {
        // The handler captures a copy of the weak pointer and not `this`, so it does not depend on
        // this object's lifetime. Once the screen is gone, lock gives null and the message is
        // dropped.
        webView_->addScriptMessageHandler(
            name, [activity = activity_](const platform::ScriptMessage& message) {
                if (const auto handler = activity.lock()) handler->didReceiveScriptMessage(message);
            });
    }
    return true;
}

// This is the configured url; loading another one through loadUrlOnWebView does not change it.
std::string PageWebView::getUrl() const { return dataConfig_.url; }

WebViewImpl::WebViewImpl(std::shared_ptr<platform::WebView> webView,
                         std::weak_ptr<ScriptMessageHandler> activity, Configuration dataConfig,
                         const std::string& staticFilesOrigin)
    : PageWebView(std::move(webView), std::move(activity), std::move(dataConfig), kMessageNames) {
    start(staticFilesOrigin);
}

void WebViewImpl::clearCache() { throw notImplemented(); }

void WebViewImpl::clearHistory() { throw notImplemented(); }

}  // namespace tarvo::viewframe
