#include "toolscreens/BlackTopbarTarvo.hpp"

#include "platform/Log.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/AlertViewController.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;
using platform::printLine;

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
    monitor_ = environment().makePathMonitor();
    std::weak_ptr<BlackTopbarTarvo> self =
        std::static_pointer_cast<BlackTopbarTarvo>(shared_from_this());
    monitor_->start([self](const platform::NetworkPath& path) {
        if (const auto screen = self.lock()) screen->pathUpdated(path);
    });
}

void BlackTopbarTarvo::pathUpdated(const platform::NetworkPath& path) {
    viewframe::guarded([&] {
        printLine("Actualizado1!!!" + (path.description.empty() ? "--" : path.description));
        const auto flag = [](bool value) { return value ? "true" : "false"; };
        printLine(std::string("cell:") + flag(path.usesCellular) + "--Wifi:" + flag(path.usesWifi));
        if (!path.usesCellular && !path.usesWifi) showAlertView();
    });
}

void BlackTopbarTarvo::showAlertView() { presentNoInternetDialog(*this, alertViewController_); }

}  // namespace tarvo::toolscreens
