#pragma once

#include <memory>

#include "platform/ui/View.hpp"

namespace tarvo::platform {
class WebView;
}

namespace tarvo::platform::ui {

// The place of a web view in the tree. The view holds the web view; the window host puts the
// engine's widget at this view's frame, and the renderer draws the web view's snapshot there.
class WebViewHost : public View {
  public:
    explicit WebViewHost(std::shared_ptr<platform::WebView> webView)
        : webView_(std::move(webView)) {}

    std::string_view kindName() const override { return "WebView"; }

    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }

  private:
    std::shared_ptr<platform::WebView> webView_;
};

}  // namespace tarvo::platform::ui
