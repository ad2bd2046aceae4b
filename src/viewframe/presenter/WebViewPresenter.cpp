#include "viewframe/presenter/WebViewPresenter.hpp"

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::viewframe {

using platform::printText;

WebViewPresenter::WebViewPresenter(BaseWebViewInterface& baseWebViewInterface,
                                   const Configuration& dataConfig,
                                   const std::string& staticFilesOrigin)
    : baseWebViewInterface_(baseWebViewInterface), dataConfig_(dataConfig) {
    printText("#### WebViewPresenter init...");
    if (!checkAndLoadUrlOnWebView()) loadErrorPage(staticFilesOrigin);
    // Whatever was loaded, the page's messages reach the screen.
    baseWebViewInterface_.loadWebViewSettings();
}

void WebViewPresenter::loadErrorPage(const std::string& staticFilesOrigin) {
    // Without an origin the error page has no address: nothing is loaded, and the screen keeps
    // its bar and close button.
    if (staticFilesOrigin.empty()) {
        platform::printTextError(
            "#### WebViewPresenter: no page to show and no staticFilesOrigin setting, so no "
            "error page either");
        return;
    }
    const std::string url = errorPageUrl(staticFilesOrigin);
    try {
        baseWebViewInterface_.loadUrlOnWebView(url);
    } catch (...) {
        platform::printTextError("#### WebViewPresenter: the error page " + url +
                             " cannot be loaded: " +
                             foundation::Failure::fromCurrentException().messageOrNull());
    }
}

std::string WebViewPresenter::errorPageUrl(const std::string& staticFilesOrigin) {
    return staticFilesOrigin + "/webviewtonative/error.html";
}

bool WebViewPresenter::checkAndLoadUrlOnWebView() {
    const std::string& url = dataConfig_.url;
    if (url.empty()) return false;
    try {
        printText("#### checkAndLoadUrlOnWebView " + url);
        baseWebViewInterface_.loadUrlOnWebView(url);
        return true;
    } catch (...) {
        platform::printTextError("#### checkAndLoadUrlOnWebView " +
                             foundation::Failure::fromCurrentException().messageOrNull());
        return false;
    }
}

}  // namespace tarvo::viewframe
