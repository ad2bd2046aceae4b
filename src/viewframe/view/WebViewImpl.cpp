#include "viewframe/view/WebViewImpl.hpp"

#include "viewframe/core/userstory/NotImplemented.hpp"
#include "viewframe/presenter/WebViewPresenter.hpp"

namespace tarvo::viewframe {

WebViewImpl::WebViewImpl(std::shared_ptr<platform::WebView> webView,
                         std::weak_ptr<ScriptMessageHandler> activity, Configuration dataConfig,
                         const std::string& staticFilesOrigin)
    : webView_(std::move(webView)),
      activity_(std::move(activity)),
      dataConfig_(std::move(dataConfig)) {
    // Does its work while constructed; nothing keeps it afterwards.
    WebViewPresenter(*this, dataConfig_, staticFilesOrigin);
}

bool WebViewImpl::loadUrlOnWebView(const std::string& url) {
    webView_->loadUrl(url);
    return true;
}

bool WebViewImpl::loadWebViewSettings() {
    webView_->setJavaScriptEnabled(true);
    webView_->setJavaScriptCanOpenWindowsAutomatically(true);
    for (const char* name : kMessageNames) {
        webView_->addScriptMessageHandler(
            name, [activity = activity_](const platform::ScriptMessage& message) {
                if (const auto handler = activity.lock()) handler->didReceiveScriptMessage(message);
            });
    }
    return true;
}

std::string WebViewImpl::getUrl() const { return dataConfig_.url; }

void WebViewImpl::clearCache() { throw notImplemented(); }

void WebViewImpl::clearHistory() { throw notImplemented(); }

}  // namespace tarvo::viewframe
