#pragma once

#include <string>

#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/core/userstory/BaseWebViewInterface.hpp"

namespace tarvo::viewframe {

// Decides what a frame's web view loads and does it during construction: the configured url,
// or the error page from the static-files origin when there is none or it is no URL (nothing,
// with one error line, when the origin is empty or the page cannot be loaded); then the web
// view's settings, always.
class WebViewPresenter {
public:
    // `staticFilesOrigin`: scheme and host of the static file host, without a trailing slash.
    WebViewPresenter(BaseWebViewInterface& baseWebViewInterface, const Configuration& dataConfig,
                     const std::string& staticFilesOrigin);

    static std::string errorPageUrl(const std::string& staticFilesOrigin);

private:
    bool checkAndLoadUrlOnWebView();
    void loadErrorPage(const std::string& staticFilesOrigin);

    BaseWebViewInterface& baseWebViewInterface_;
    const Configuration& dataConfig_;
};

}  // namespace tarvo::viewframe
