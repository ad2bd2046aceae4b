/*
 * Shows a web page inside the safe area and raises the no-internet dialog when the path watch
 * reports no connection. The constructor makes the dialog and the web view up front; viewDidLoad
 * then places the web view, starts the page load and starts the watch. The one dialog instance is
 * reused for each alert, which is how presentNoInternetDialog can tell that it is already up.
 */
#include "toolscreens/BlackTopbarTarvo.hpp"

#include "platform/LogLine.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/AlertViewController.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

// The members read this->environment() because the parameter of that name has already been moved
// into the base class.
BlackTopbarTarvo::BlackTopbarTarvo(const ui::Coder& coder,
                                   std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ViewController(coder, std::move(environment)),
      alertViewController_(this->environment().screens->instantiate(
          "Main", "AlertViewController", environmentPtr())),
      webview_(this->environment().makeWebView()),
      webviewHost_(std::make_shared<ui::WebViewHost>(webview_)) {
    webviewHost_->name = "webview";
}

// Destroying the monitor cancels it: no update reaches a screen that is gone.
BlackTopbarTarvo::~BlackTopbarTarvo() = default;

void BlackTopbarTarvo::viewDidLoad() {
    ViewController::viewDidLoad();
    // Added before createWebview, whose constraints tie the host to this root view's safe area.
    view()->addSubview(webviewHost_);
    createWebview();
    checkInternetConnection();
}

void BlackTopbarTarvo::createWebview() {
    const auto& root = *view();
    const auto safe = root.safeAreaLayoutGuide();
    webviewHost_->translatesAutoresizingMaskIntoConstraints = false;
    ui::LayoutConstraint::activate({
        webviewHost_->topAnchor().constraintEqualTo(safe.topAnchor()),
        webviewHost_->bottomAnchor().constraintEqualTo(safe.bottomAnchor()),
        webviewHost_->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
        webviewHost_->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
    });
    webview_->loadUrl(environment().connectivityTestPageUrl);
}

void BlackTopbarTarvo::checkInternetConnection() {
    if (monitor_) return;
    // This screen owns the monitor, and the monitor's handler holds the lambda: a shared pointer
    // captured here would keep the screen alive through its own member.
    std::weak_ptr<BlackTopbarTarvo> self =
        std::static_pointer_cast<BlackTopbarTarvo>(shared_from_this());
    monitor_ = watchForNoInternet(environment(), [self] {
        if (const auto screen = self.lock()) screen->showAlertView();
    });
}

void BlackTopbarTarvo::showAlertView() { presentNoInternetDialog(*this, alertViewController_); }

}  // namespace tarvo::toolscreens
