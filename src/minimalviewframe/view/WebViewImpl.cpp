/*
 * Passes the minimal bridge's message names to the shared page base, then starts it; loading
 * settings logs before deferring to that base.
 */
#include "minimalviewframe/view/WebViewImpl.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

using platform::printLine;

WebViewImpl::WebViewImpl(std::shared_ptr<platform::WebView> webView,
                         std::weak_ptr<viewframe::ScriptMessageHandler> activity,
                         viewframe::Configuration dataConfig, const std::string& staticFilesOrigin)
    : PageWebView(std::move(webView), std::move(activity), std::move(dataConfig), kMessageNames) {
    // Runs here because virtual calls made during the base constructor would not reach this
    // class's overrides.
    start(staticFilesOrigin);
}

bool WebViewImpl::loadWebViewSettings() {
    printLine("loadWebViewSettings");
    return PageWebView::loadWebViewSettings();
}

void WebViewImpl::clearCache() { printLine("clearCache"); }

void WebViewImpl::clearHistory() { printLine("clearHistory"); }

}  // namespace tarvo::minimalviewframe
