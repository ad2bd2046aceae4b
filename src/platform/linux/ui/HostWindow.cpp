#include "platform/linux/ui/HostWindow.hpp"

#include <gtk/gtk.h>

#include <utility>

#include "foundation/Failure.hpp"
#include "platform/linux/GLibTimerScheduler.hpp"
#include "platform/linux/GioUrlOpener.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/GtkWindowHost.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::linux_impl {

namespace {

// The environment of the host's screens: the window's size, WebKitGTK web views, GLib timers,
// GIO for outside addresses and the host's main queue; every other port stays headless.
std::shared_ptr<ui::ScreenEnvironment> linuxEnvironment(const HostWindow::Settings& settings) {
    auto environment = std::make_shared<ui::ScreenEnvironment>();
    environment->screen.size = {static_cast<double>(settings.width),
                                static_cast<double>(settings.height)};
    environment->makeWebView = [] { return std::make_shared<WebKitGtkWebView>(); };
    environment->timers = std::make_shared<GLibTimerScheduler>();
    environment->urlOpener = std::make_shared<GioUrlOpener>();
    environment->mainQueue = settings.mainQueue;
    return environment;
}

}  // namespace

struct HostWindow::Parts {
    std::shared_ptr<ui::ScreenEnvironment> environment;
    std::shared_ptr<ui::NavigationController> navigation;
    std::weak_ptr<ui::ViewController> host;
    std::unique_ptr<ui::Window> window;
    std::unique_ptr<GtkWindowHost> gtk;
};

HostWindow::HostWindow(Settings settings) : parts_(std::make_unique<Parts>()) {
    if (!settings.mainQueue) {
        throw foundation::Failure("IllegalArgumentException", "HostWindow needs a main queue");
    }
    if (!gtk_is_initialized() && !gtk_init_check()) {
        throw foundation::Failure("IllegalStateException", "GTK found no display");
    }
    auto& p = *parts_;
    p.environment = linuxEnvironment(settings);
    auto home = std::make_shared<ui::ViewController>(*ui::Coder::empty(), p.environment);
    p.navigation = ui::NavigationController::make(home, p.environment);
    p.window = std::make_unique<ui::Window>(p.environment);
    p.window->setRootViewController(p.navigation);
    auto host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), p.environment);
    p.navigation->pushViewController(host, false);
    p.host = host;  // the navigation controller holds it from now on
    p.gtk =
        std::make_unique<GtkWindowHost>(*p.window, [](WebView& view) { return gtkWidgetOf(view); });
    gtk_window_set_title(p.gtk->gtkWindow(), settings.title.c_str());
    p.gtk->show();
}

HostWindow::~HostWindow() {
    // The GTK window goes before the screens whose widgets it shows.
    parts_->gtk.reset();
    parts_->window.reset();
}

std::shared_ptr<ui::ViewController> HostWindow::viewController() const {
    return parts_->host.lock();
}

void HostWindow::refresh() {
    parts_->gtk->refresh();
}

std::optional<ui::Image> HostWindow::capture() {
    return parts_->gtk->capture();
}

bool HostWindow::screenshot(const std::string& path) {
    return parts_->gtk->screenshot(path);
}

}  // namespace tarvo::platform::linux_impl
