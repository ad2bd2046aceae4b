#include "minimalviewframe/view/WebViewImpl.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

using platform::printText;

WebViewImpl::WebViewImpl(std::shared_ptr<platform::WebView> webView,
                         std::weak_ptr<viewframe::ScriptMessageHandler> activity,
                         viewframe::Configuration dataConfig, const std::string& staticFilesOrigin)
    : PageWebView(std::move(webView), std::move(activity), std::move(dataConfig), kMessageNames) {
    start(staticFilesOrigin);
}

bool WebViewImpl::loadWebViewSettings() {
    printText("loadWebViewSettings");
    return PageWebView::loadWebViewSettings();
}

void WebViewImpl::clearCache() { printText("clearCache"); }

void WebViewImpl::clearHistory() { printText("clearHistory"); }

}  // namespace tarvo::minimalviewframe
