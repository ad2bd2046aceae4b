#pragma once

#include <memory>
#include <string_view>

#include "platform/PathMonitor.hpp"
#include "platform/WebView.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/WebViewHost.hpp"

namespace tarvo::toolscreens {

// A connectivity test screen a host storyboard can show: a web view over its safe area with a
// fixed public page (`ScreenEnvironment::connectivityTestPageUrl`), and a watch of the network
// path that presents the no-internet dialog (the storyboard "Main", scene
// "AlertViewController") at every update that uses no Wi-Fi, cellular or wired interface (see
// `watchForNoInternet`). The watch ends with the screen. Main thread only.
class BlackTopbarTarvo final : public platform::ui::ViewController {
  public:
    // Fails (a catchable Failure naming it) when the host has no storyboard "Main" or no scene
    // "AlertViewController" in it.
    BlackTopbarTarvo(const platform::ui::Coder& coder,
                     std::shared_ptr<const platform::ui::ScreenEnvironment> environment);
    ~BlackTopbarTarvo() override;

    std::string_view className() const override { return "BlackTopbarTarvo"; }

    void viewDidLoad() override;
    // The web view pinned to the safe area; the page is loaded once.
    void createWebview();
    // Starts the watch of the network path.
    void checkInternetConnection();
    // The dialog over this screen, unless it is already shown.
    void showAlertView();

    const std::shared_ptr<platform::ui::ViewController>& alertViewController() const {
        return alertViewController_;
    }
    const std::shared_ptr<platform::WebView>& webview() const { return webview_; }
    const std::shared_ptr<platform::ui::WebViewHost>& webviewHost() const { return webviewHost_; }

  private:
    std::shared_ptr<platform::ui::ViewController> alertViewController_;
    std::shared_ptr<platform::WebView> webview_;
    std::shared_ptr<platform::ui::WebViewHost> webviewHost_;
    std::unique_ptr<platform::PathMonitor> monitor_;
};

}  // namespace tarvo::toolscreens
