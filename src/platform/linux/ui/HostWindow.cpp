#include "platform/linux/ui/HostWindow.hpp"

#include <gtk/gtk.h>

#include <functional>
#include <utility>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/Camera.hpp"
#include "platform/ContactStore.hpp"
#include "platform/LocationProvider.hpp"
#include "platform/LogLine.hpp"
#include "platform/PathMonitor.hpp"
#include "platform/PlatformImagePicker.hpp"
#include "platform/linux/DirectoryAssetProvider.hpp"
#include "platform/linux/GLibTimerScheduler.hpp"
#include "platform/linux/GioUrlOpener.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/GtkWindowHost.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/WindowScreens.hpp"

namespace tarvo::platform::linux_impl {

namespace {

// A window of `width` x `height` points: the status bar's band at the top is the safe area's
// inset, and the application frame is the rest of the window.
ui::ScreenMetrics metricsOf(int width, int height) {
    ui::ScreenMetrics metrics;
    const double top = metrics.safeAreaInsets.top;
    metrics.size = {static_cast<double>(width), static_cast<double>(height)};
    metrics.applicationFrame = {{0.0, top}, {metrics.size.width, metrics.size.height - top}};
    return metrics;
}

// The environment of the host's screens: the window's metrics, WebKitGTK web views, GLib
// timers, GIO for outside addresses, the host's main queue, the devices the host gave or
// else the machine's own, and the host's images.
std::shared_ptr<ui::ScreenEnvironment> linuxEnvironment(const HostWindow::Settings& settings) {
    auto environment = std::make_shared<ui::ScreenEnvironment>();
    environment->screen = metricsOf(settings.width, settings.height);
    environment->makeWebView = [] { return std::make_shared<WebKitGtkWebView>(); };
    environment->timers = std::make_shared<GLibTimerScheduler>();
    environment->urlOpener = std::make_shared<GioUrlOpener>();
    const auto& queue = settings.mainQueue;
    environment->mainQueue = queue;
    environment->videoCamera = settings.camera ? settings.camera : makeDefaultVideoCamera(queue);
    environment->cameraAuthorization = settings.cameraAuthorization
                                           ? settings.cameraAuthorization
                                           : makePlatformCameraAuthorization();
    environment->imagePicker =
        settings.imagePicker
            ? settings.imagePicker
            : makePlatformImagePicker(queue, environment->videoCamera, environment->imageCodec);
    environment->contactStore =
        settings.contactStore ? settings.contactStore : makePlatformContactStore();
    environment->locationProvider =
        settings.locationProvider ? settings.locationProvider : makePlatformLocationProvider();
    environment->makePathMonitor = [queue] { return makePlatformPathMonitor(queue); };
    if (settings.assets) {
        environment->assets = settings.assets;
    } else if (!settings.imagesDirectory.empty()) {
        environment->assets = std::make_shared<DirectoryAssetProvider>(settings.imagesDirectory,
                                                                       environment->imageCodec);
    }
    return environment;
}

}  // namespace

// Hidden: the window is exported, its insides are not.
struct __attribute__((visibility("hidden"))) HostWindow::Parts {
    std::shared_ptr<ui::ScreenEnvironment> environment;
    std::unique_ptr<ui::WindowScreens> screens;
    std::unique_ptr<GtkWindowHost> gtk;
    // Whether a placement of the web views is queued: the changes of one turn of the main
    // queue make one.
    bool placementQueued = false;
    // What the main queue's work and the window's own calls look at, weakly: it expires with
    // the window, which a host may let go of from any callback the window calls.
    std::shared_ptr<Parts*> alive = std::make_shared<Parts*>(this);

    // The screens changed: their web views enter or leave the window, so a page shows as its
    // screen opens and a closed screen's page goes with it, its widget let go. That waits for
    // the main queue, where the change is complete: a push takes one view out before it puts
    // the next in, and an added view is not laid out yet.
    void placeSoon() {
        if (placementQueued || !gtk) return;
        placementQueued = true;
        std::weak_ptr<Parts*> parts = alive;
        environment->mainQueue->post([parts] {
            Parts* p = nullptr;
            if (const auto live = parts.lock()) p = *live;
            if (!p) return;
            p->placementQueued = false;
            try {
                p->gtk->place();
            } catch (...) {
                printError("HostWindow: placing the web views failed: {}",
                           foundation::Failure::fromCurrentException());
            }
        });
    }

    // Runs `call`, which may let go of the window, then refreshes if the window is still
    // there. Answers what `call` answered.
    bool thenRefresh(const std::function<bool()>& call) {
        const std::weak_ptr<Parts*> window = alive;
        const bool done = call();
        if (window.expired()) return done;
        gtk->refresh();
        return done;
    }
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
    p.screens = std::make_unique<ui::WindowScreens>(
        p.environment, [told = std::move(settings.onScreenClosed)](
                           const ui::WindowScreens::Closed& closed) {
            if (told) told({closed.className, closed.screen});
        });
    // Any push, presentation, pop or dismissal, at any depth, and any screen's view entering or
    // leaving the host view, places the pages anew.
    std::weak_ptr<Parts*> parts = p.alive;
    p.screens->onChange = [parts] {
        if (const auto live = parts.lock()) (*live)->placeSoon();
    };
    p.gtk = std::make_unique<GtkWindowHost>(
        p.screens->window(), [](WebView& view) { return gtkWidgetOf(view); },
        settings.ownWindow);
    if (GtkWindow* own = p.gtk->gtkWindow()) {
        gtk_window_set_title(own, settings.title.c_str());
    } else {
        gtk_widget_set_size_request(p.gtk->widget(), settings.width, settings.height);
    }
    p.gtk->show();
}

HostWindow::~HostWindow() {
    auto& p = *parts_;
    p.alive.reset();
    // The GTK window goes before the screens whose widgets it shows.
    p.gtk.reset();
    p.screens.reset();
}

std::shared_ptr<ui::ViewController> HostWindow::viewController() const {
    return parts_->screens->host();
}

bool HostWindow::show(const std::shared_ptr<ui::ViewController>& screen) {
    auto& p = *parts_;
    return p.thenRefresh([&] { return p.screens->show(screen); });
}

bool HostWindow::closeTopScreen() {
    auto& p = *parts_;
    return p.thenRefresh([&] { return p.screens->closeTopScreen(); });
}

std::vector<std::string> HostWindow::openScreens() const {
    std::vector<std::string> names;
    for (const auto& screen : parts_->screens->openScreens()) {
        names.emplace_back(screen->className());
    }
    return names;
}

bool HostWindow::tap(const std::string& title) {
    auto& p = *parts_;
    const auto button = p.screens->window().buttonTitled(title);
    return p.thenRefresh([&] { return button && button->tap(); });
}

bool HostWindow::tapAt(ui::Point point) {
    auto& p = *parts_;
    const auto button = p.screens->window().buttonAt(point);
    return p.thenRefresh([&] { return button && button->tap(); });
}

GtkWidget* HostWindow::widget() const {
    return parts_->gtk->widget();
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
