/*
 * Picks and loads a web view's page while the presenter is being constructed. The constructor
 * tries the configured url, turns to the error page when that attempt answers false, and applies
 * the view's settings last. What either load throws is caught and logged, so a failed load doesn't
 * keep the settings from being applied.
 */
#include "viewframe/presenter/WebViewPresenter.hpp"

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::viewframe {

using platform::printLine;

WebViewPresenter::WebViewPresenter(BaseWebViewInterface& baseWebViewInterface,
                                   const Configuration& dataConfig,
                                   const std::string& staticFilesOrigin)
    : baseWebViewInterface_(baseWebViewInterface), dataConfig_(dataConfig) {
    printLine("#### WebViewPresenter init...");
    if (!checkAndLoadUrlOnWebView()) loadErrorPage(staticFilesOrigin);
    // Whatever was loaded, the page's messages reach the screen.
    baseWebViewInterface_.loadWebViewSettings();
}

void WebViewPresenter::loadErrorPage(const std::string& staticFilesOrigin) {
    // Without an origin the error page has no address: nothing is loaded, and the screen keeps
    // its bar and close button.
    if (staticFilesOrigin.empty()) {
        platform::printError(
            "#### WebViewPresenter: no page to show and no staticFilesOrigin setting, so no "
            "error page either");
        return;
    }
    const std::string url = errorPageUrl(staticFilesOrigin);
    try {
        baseWebViewInterface_.loadUrlOnWebView(url);
    } catch (...) {
        platform::printError("#### WebViewPresenter: the error page {} cannot be loaded: {}", url,
                             foundation::Failure::fromCurrentException());
    }
}

// The path brings its own leading slash, so an origin that ends in one would give a double slash.
std::string WebViewPresenter::errorPageUrl(const std::string& staticFilesOrigin) {
    return staticFilesOrigin + "/webviewtonative/error.html";
}

// False tells the constructor to turn to the error page: the url is empty or loadUrlOnWebView
// threw. True says only that the call returned without throwing.
bool WebViewPresenter::checkAndLoadUrlOnWebView() {
    const std::string& url = dataConfig_.url;
    if (url.empty()) return false;
    try {
        printLine("#### checkAndLoadUrlOnWebView {}", url);
        baseWebViewInterface_.loadUrlOnWebView(url);
        return true;
    } catch (...) {
        platform::printError("#### checkAndLoadUrlOnWebView {}",
                             platform::messageOf(foundation::Failure::fromCurrentException()));
        return false;
    }
}

}  // namespace tarvo::viewframe
