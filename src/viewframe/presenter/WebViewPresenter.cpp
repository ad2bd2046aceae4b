#include "viewframe/presenter/WebViewPresenter.hpp"

#include "foundation/Failure.hpp"
#include "platform/Log.hpp"

namespace tarvo::viewframe {

using platform::printLine;

WebViewPresenter::WebViewPresenter(BaseWebViewInterface& baseWebViewInterface,
                                   const Configuration& dataConfig,
                                   const std::string& staticFilesOrigin)
    : baseWebViewInterface_(baseWebViewInterface), dataConfig_(dataConfig) {
    printLine("#### WebViewPresenter init...");
    if (checkAndLoadUrlOnWebView()) {
        baseWebViewInterface_.loadWebViewSettings();
    } else {
        baseWebViewInterface_.loadUrlOnWebView(errorPageUrl(staticFilesOrigin));
        baseWebViewInterface_.loadWebViewSettings();
    }
}

std::string WebViewPresenter::errorPageUrl(const std::string& staticFilesOrigin) {
    return staticFilesOrigin + "/webviewtonative/error.html";
}

bool WebViewPresenter::checkAndLoadUrlOnWebView() {
    const std::string& url = dataConfig_.url;
    if (url.empty()) return false;
    try {
        printLine("#### checkAndLoadUrlOnWebView " + url);
        baseWebViewInterface_.loadUrlOnWebView(url);
        return true;
    } catch (...) {
        platform::printError("#### checkAndLoadUrlOnWebView " +
                             foundation::Failure::fromCurrentException().messageOrNull());
        return false;
    }
}

}  // namespace tarvo::viewframe
