#include "platform/linux/ui/HostWindow.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string_view>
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
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"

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

// The window's own screens: `Home` at the bottom of the navigation stack, where a screen's
// "back to the start" lands, and `Host` above it, the controller the host opens screens on.
// Home tells the window when it appears; nothing else.
class WindowScreen final : public ui::ViewController {
  public:
    WindowScreen(std::string_view name, std::shared_ptr<const ui::ScreenEnvironment> environment,
                 std::function<void()> appeared = {})
        : ViewController(*ui::Coder::empty(), std::move(environment)),
          name_(name),
          appeared_(std::move(appeared)) {}

    std::string_view className() const override { return name_; }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        if (appeared_) appeared_();
    }

  private:
    std::string_view name_;
    std::function<void()> appeared_;
};

}  // namespace

// Hidden: the window is exported, its insides are not.
struct __attribute__((visibility("hidden"))) HostWindow::Parts {
    std::shared_ptr<ui::ScreenEnvironment> environment;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::ViewController> host;
    std::unique_ptr<ui::Window> window;
    std::unique_ptr<GtkWindowHost> gtk;
    std::function<void(const ClosedScreen&)> onScreenClosed;

    // The screens the host opened that were open when last looked at, bottom first.
    struct OpenScreen {
        std::weak_ptr<ui::ViewController> screen;
        std::string className;
    };
    std::vector<OpenScreen> open;
    // Screens that closed and whose host has not been told yet, in the order to tell them.
    std::deque<ClosedScreen> closing;
    bool telling = false;
    bool started = false;
    // Whether a placement of the web views is queued: the changes of one turn of the main
    // queue make one.
    bool placementQueued = false;
    // What the screens' callbacks reach, weakly.
    std::shared_ptr<Parts*> alive = std::make_shared<Parts*>(this);

    // The screens open now, bottom first, each once: those on the host controller's view, then
    // those pushed over it.
    std::vector<std::shared_ptr<ui::ViewController>> openScreens() const {
        std::vector<std::shared_ptr<ui::ViewController>> screens;
        if (host->navigationController() != navigation) return screens;
        const auto add = [&](std::shared_ptr<ui::ViewController> screen) {
            if (screen && screen != host &&
                std::find(screens.begin(), screens.end(), screen) == screens.end()) {
                screens.push_back(std::move(screen));
            }
        };
        for (const auto& subview : host->view()->subviews()) add(subview->viewController());
        const auto& stack = navigation->viewControllers();
        const auto above = std::find(stack.begin(), stack.end(), host);
        if (above != stack.end()) std::for_each(above + 1, stack.end(), add);
        return screens;
    }

    // The screens changed: their web views enter or leave the window, so a page shows as its
    // screen opens and a closed screen's page goes with it, its widget let go. That waits for
    // the main queue, where the change is complete: a push takes one view out before it puts
    // the next in, and an added view is not laid out yet.
    void placeSoon() {
        if (placementQueued || !gtk) return;
        placementQueued = true;
        std::weak_ptr<Parts*> parts = alive;
        environment->mainQueue->post([parts] {
            const auto live = parts.lock();
            if (!live) return;
            Parts& p = **live;
            p.placementQueued = false;
            try {
                p.gtk->place();
            } catch (...) {
                printError("HostWindow: placing the web views failed: {}",
                           foundation::Failure::fromCurrentException());
            }
        });
    }

    // Compares the open screens with those seen before, after any change of the window's
    // tree, and tells the host of each that went, the top first. While a close has taken the
    // host controller off the stack, the host hears of it once the controller is back
    // (homeAppeared), so that the screens it opens then stay.
    void noticeChanges() {
        if (!started || host->navigationController() != navigation) return;
        const auto now = openScreens();
        for (auto seen = open.rbegin(); seen != open.rend(); ++seen) {
            auto screen = seen->screen.lock();
            if (!screen || std::find(now.begin(), now.end(), screen) == now.end()) {
                closing.push_back({seen->className, std::move(screen)});
            }
        }
        open.clear();
        for (const auto& screen : now) {
            open.push_back({screen, std::string(screen->className())});
        }
        tellClosed();
    }

    // The host may open or close screens from its handler: what that closes is told after the
    // closes already noticed, by the loop the first notice runs.
    void tellClosed() {
        if (telling) return;
        telling = true;
        const auto handler = onScreenClosed;  // the handler may destroy the window
        const std::weak_ptr<Parts*> window = alive;
        while (!closing.empty()) {
            const ClosedScreen screen = std::move(closing.front());
            closing.pop_front();
            try {
                if (handler) handler(screen);
            } catch (...) {
                printError("HostWindow: the host's close handler failed: {}", foundation::Failure::fromCurrentException());
            }
            if (window.expired()) return;
        }
        telling = false;
    }

    // A screen's close went back to the start (the host controller left the stack): its
    // screens go with it, and the host controller comes back, empty, for the next ones.
    void homeAppeared() {
        if (!started || host->navigationController()) return;
        started = false;  // no notices while the host view empties
        // Kept until the host has been told of them.
        std::vector<std::shared_ptr<ui::ViewController>> leaving;
        for (const auto& subview : host->view()->subviews()) {
            if (auto screen = subview->viewController(); screen && screen != host) {
                leaving.push_back(std::move(screen));
            }
        }
        for (const auto& screen : leaving) screen->view()->removeFromSuperview();
        navigation->pushViewController(host, false);
        started = true;
        noticeChanges();
    }

    // A person's tap on `button` (none: nothing), then a refresh.
    bool tapButton(const std::shared_ptr<ui::Button>& button) {
        const bool tapped = button && button->tap();
        gtk->refresh();
        return tapped;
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
    p.onScreenClosed = std::move(settings.onScreenClosed);
    p.environment = linuxEnvironment(settings);
    // The host may keep its controller longer than the window: the screens reach the parts
    // only while they exist.
    std::weak_ptr<Parts*> parts = p.alive;
    const auto with = [parts](auto work) {
        if (const auto alive = parts.lock()) work(**alive);
    };
    p.home = std::make_shared<WindowScreen>("HostWindowHome", p.environment,
                                            [with] { with([](Parts& q) { q.homeAppeared(); }); });
    p.navigation = ui::NavigationController::make(p.home, p.environment);
    p.window = std::make_unique<ui::Window>(p.environment);
    p.window->setRootViewController(p.navigation);
    // Any push, presentation, pop or dismissal, at any depth, and any screen's view entering or
    // leaving the host view, places the pages anew and tells the host of what closed.
    p.window->onTreeChange = [with] {
        with([](Parts& q) {
            q.placeSoon();
            q.noticeChanges();
        });
    };
    p.host = std::make_shared<WindowScreen>("HostWindowController", p.environment);
    p.navigation->pushViewController(p.host, false);
    p.started = true;
    p.gtk = std::make_unique<GtkWindowHost>(
        *p.window, [](WebView& view) { return gtkWidgetOf(view); }, settings.ownWindow);
    if (GtkWindow* own = p.gtk->gtkWindow()) {
        gtk_window_set_title(own, settings.title.c_str());
    } else {
        gtk_widget_set_size_request(p.gtk->widget(), settings.width, settings.height);
    }
    p.gtk->show();
}

HostWindow::~HostWindow() {
    auto& p = *parts_;
    p.alive.reset();  // the screens leave with the window: no host to tell any more
    // The GTK window goes before the screens whose widgets it shows.
    p.gtk.reset();
    p.window.reset();
    p.navigation.reset();
    p.host.reset();
    p.home.reset();
}

std::shared_ptr<ui::ViewController> HostWindow::viewController() const {
    return parts_->host;
}

bool HostWindow::show(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return false;
    auto& p = *parts_;
    // Showing a screen open already would list it twice and take its view from where it shows.
    const auto open = p.openScreens();
    if (screen->parentViewController() || screen->presentingViewController() ||
        std::find(open.begin(), open.end(), screen) != open.end() ||
        (screen->isViewLoaded() && screen->view()->window() == p.window.get())) {
        printError("HostWindow: {} is open already: it is not shown again",
                   shown(screen->description()));
        return false;
    }
    p.host->view()->addSubview(screen->view());
    refresh();
    return true;
}

bool HostWindow::closeTopScreen() {
    auto& p = *parts_;
    bool closed = false;
    if (const auto presented = p.navigation->presentedViewController()) {
        p.navigation->dismiss(true);
        closed = true;
    } else if (p.navigation->topViewController() != p.host &&
               p.navigation->topViewController() != p.home) {
        closed = p.navigation->popViewController(true) != nullptr;
    } else {
        const auto screens = p.openScreens();
        if (!screens.empty()) {
            screens.back()->view()->removeFromSuperview();
            closed = true;
        }
    }
    if (closed) refresh();
    return closed;
}

std::vector<std::string> HostWindow::openScreens() const {
    std::vector<std::string> names;
    for (const auto& screen : parts_->openScreens()) {
        names.emplace_back(screen->className());
    }
    return names;
}

bool HostWindow::tap(const std::string& title) {
    return parts_->tapButton(parts_->window->buttonTitled(title));
}

bool HostWindow::tapAt(ui::Point point) {
    return parts_->tapButton(parts_->window->buttonAt(point));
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
