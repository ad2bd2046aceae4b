// The host's window under Xvfb: screens laid out for the window's size, closes told to the host
// whoever makes them, the window's widget in a host's own GTK tree, captures that wait for the
// pages' pictures of the last refresh, and the host's images in the screens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit/webkit.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GtkPicture.hpp"
#include "WebKitHarness.hpp"
#include "camera/InePhotoAlertViewController.hpp"
#include "facade/ActivityWrapper.hpp"
#include "facade/ScreenFactories.hpp"
#include "facade/ScreenSettings.hpp"
#include "platform/PeakMemory.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/HostWindow.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/ViewController.hpp"
#include "toolscreens/AlertViewController.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::HostWindow;

const ui::View* findNamed(const ui::View& view, const std::string& name) {
    if (view.name == name) return &view;
    for (const auto& child : view.subviews()) {
        if (const auto* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

// Ends the process, failing, unless this is gone within `bound`: a main thread blocked for good
// cannot fail its test by itself.
class MainThreadDeadline {
  public:
    MainThreadDeadline(std::chrono::seconds bound, const char* what)
        : thread_([this, bound, what] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, bound, [this] { return done_; })) {
                  std::fprintf(stderr, "still waiting after the bound: %s\n", what);
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~MainThreadDeadline() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    MainThreadDeadline(const MainThreadDeadline&) = delete;
    MainThreadDeadline& operator=(const MainThreadDeadline&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

class HostWindowE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        backend = pageServer();
        queue = std::make_shared<GLibMainQueue>();
    }

    HostWindow::Settings settings(int width, int height) {
        HostWindow::Settings s{width, height, "Host window test", queue};
        s.onScreenClosed = [this](const HostWindow::ClosedScreen& closed) {
            told.push_back(closed.className);
        };
        return s;
    }

    std::shared_ptr<ui::ViewController> classicScreen(HostWindow& window) {
        return facade::getViewFrameViewControllerLibrary(
            classicConfiguration(backend->baseUrl() + "/pages/echo.html"), "instance-7",
            window.viewController(), false);
    }

    std::unique_ptr<mockbackend::MockBackend> backend;
    std::shared_ptr<GLibMainQueue> queue;
    std::vector<std::string> told;
};

TEST_F(HostWindowE2e, TheScreensAreLaidOutForTheWindowsSize) {
    HostWindow window(settings(414, 896));
    const auto host = window.viewController();
    const ui::ScreenMetrics& metrics = host->environment().screen;
    EXPECT_EQ(metrics.size, (ui::Size{414, 896}));
    EXPECT_EQ(metrics.applicationFrame, (ui::Rect{{0, 20}, {414, 876}}));

    // The no-internet card takes its share of the application frame.
    auto dialog = std::make_shared<toolscreens::AlertViewController>(*ui::Coder::empty(),
                                                                     host->environmentPtr());
    ASSERT_TRUE(host->present(dialog, false));
    window.refresh();
    const ui::View* card = findNamed(*dialog->view(), "alertView");
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->frame.width(), 414 / 1.1, 0.5);
    EXPECT_NEAR(card->frame.height(), 876 / 3.0, 0.5);
    std::optional<ui::Image> shot;
    ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
    EXPECT_EQ(shot->pixelWidth, 414);
    EXPECT_EQ(shot->pixelHeight, 896);
    // GTK draws the card and its dimmed surround as the capture has them.
    const ui::Rect cardFrame = card->frameInWindow();
    const ui::Point onCard{cardFrame.minX() + 10, cardFrame.minY() + 10};
    const ui::Point around{20, 60};
    ui::Image render;
    EXPECT_TRUE(queue->runUntil(
        [&] {
            render = gtkRender(window.widget());
            return nearColour(colourAt(render, onCard), colourAt(*shot, onCard)) &&
                   nearColour(colourAt(render, around), colourAt(*shot, around));
        },
        kBound));
    writeGtkRender(render, "host-window-414x896-no-internet.png");

    // A presented dialog is the top screen: closed first, and told as any screen.
    EXPECT_EQ(window.openScreens(), (std::vector<std::string>{"AlertViewController"}));
    EXPECT_TRUE(window.closeTopScreen());
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"AlertViewController"}));
    EXPECT_FALSE(window.closeTopScreen());
}

TEST_F(HostWindowE2e, EveryCloseIsToldAndTheHostControllerStays) {
    HostWindow window(settings(375, 667));
    const auto host = window.viewController();
    auto wrapper = std::make_shared<facade::ActivityWrapper>(host);

    // Two classic screens over the host view, then the connectivity screen pushed over them.
    window.show(classicScreen(window));
    const auto lower = host->view()->subviews().back()->viewController();
    window.show(classicScreen(window));
    wrapper->showScreen("BlackTopbarTarvo");
    // Where the machine's primary connection has no Wi-Fi, modem or Ethernet device (or there
    // is none), the connectivity screen puts its dialog over everything: that one goes first.
    const auto dismissDialogs = [&] {
        while (host->navigationController()->presentedViewController()) window.closeTopScreen();
    };
    EXPECT_EQ(window.openScreens(),
              (std::vector<std::string>{"ViewFrameViewControllerLibrary",
                                        "ViewFrameViewControllerLibrary", "BlackTopbarTarvo"}));
    EXPECT_TRUE(told.empty());

    // The host closes the top two: the pushed one is popped, then the upper classic screen
    // leaves the host view.
    dismissDialogs();
    ASSERT_TRUE(window.closeTopScreen());
    EXPECT_EQ(told, (std::vector<std::string>{"BlackTopbarTarvo"}));
    std::weak_ptr<ui::ViewController> upper = host->view()->subviews().back()->viewController();
    ASSERT_TRUE(window.closeTopScreen());
    EXPECT_EQ(told,
              (std::vector<std::string>{"BlackTopbarTarvo", "ViewFrameViewControllerLibrary"}));
    EXPECT_TRUE(upper.expired()) << "a closed screen is let go";

    // The screen's own close cross goes back to the start: its screen closes, and the host
    // controller comes back, the same one, empty and in the window.
    told.clear();
    ASSERT_TRUE(lower->performAction("viewFrameCloseAction:", *lower->view()));
    EXPECT_EQ(told, (std::vector<std::string>{"ViewFrameViewControllerLibrary"}));
    EXPECT_EQ(window.viewController(), host);
    EXPECT_NE(host->navigationController(), nullptr);
    EXPECT_TRUE(host->view()->subviews().empty());
    EXPECT_TRUE(window.openScreens().empty());
    EXPECT_FALSE(window.closeTopScreen());

    // The wrapper opens on it again.
    window.show(classicScreen(window));
    EXPECT_EQ(window.openScreens(), (std::vector<std::string>{"ViewFrameViewControllerLibrary"}));
}

// A micro-app that ends itself with "closeActivity" closes its screen as the close cross does,
// bar or no bar (the bridge goes back to the start or dismisses), and the host hears of it
// once; the screen is let go once the page's message has been handled.
TEST_F(HostWindowE2e, APageThatClosesItsScreenIsToldAsAnyClose) {
    for (const bool disableTopBar : {false, true}) {
        SCOPED_TRACE(disableTopBar ? "no bar" : "bar");
        told.clear();
        HostWindow window(settings(375, 667));
        const auto host = window.viewController();
        std::weak_ptr<ui::ViewController> screen;
        {
            const auto built = facade::getMinimalViewFrameViewControllerLibrary(
                backend->baseUrl() + "/pages/close-activity.html", "", host, disableTopBar,
                std::nullopt);
            screen = built;
            window.show(built);
        }
        EXPECT_EQ(window.openScreens(),
                  (std::vector<std::string>{"MinimalViewFrameViewControllerLibrary"}));
        ASSERT_TRUE(queue->runUntil([&] { return !told.empty(); }, kBound));
        ASSERT_TRUE(queue->runUntil([&] { return screen.expired(); }, kBound));
        EXPECT_EQ(told, (std::vector<std::string>{"MinimalViewFrameViewControllerLibrary"}));
        EXPECT_TRUE(window.openScreens().empty());
        EXPECT_NE(host->navigationController(), nullptr) << "the host controller is back";
        EXPECT_TRUE(host->view()->subviews().empty());
    }
}

// A GTK object watched until it is finalized: `gone()` then.
class Finalized {
  public:
    explicit Finalized(GtkWidget* widget) : object_(G_OBJECT(widget)) {
        g_object_add_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
    }
    ~Finalized() {
        if (object_) g_object_remove_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
    }
    Finalized(const Finalized&) = delete;
    Finalized& operator=(const Finalized&) = delete;
    bool gone() const { return object_ == nullptr; }

  private:
    GObject* object_;
};

// A page's engine watched until it is finalized, noting when WebKit tells that the library
// ended its web process and whether `condition` held at that moment.
class WebProcessEnd {
  public:
    WebProcessEnd(GtkWidget* view, std::function<bool()> condition)
        : view_(view),
          engine_(view),
          condition_(std::move(condition)),
          signal_(g_signal_connect(view, "web-process-terminated",
                                   G_CALLBACK(&WebProcessEnd::noteEnd), this)) {}
    ~WebProcessEnd() {
        if (!engine_.gone()) g_signal_handler_disconnect(view_, signal_);
    }
    WebProcessEnd(const WebProcessEnd&) = delete;
    WebProcessEnd& operator=(const WebProcessEnd&) = delete;
    bool gone() const { return engine_.gone(); }
    bool ended() const { return endedAt_.has_value(); }
    bool conditionHeldAtEnd() const { return conditionHeld_; }
    std::chrono::steady_clock::time_point endedAt() const { return endedAt_.value(); }

  private:
    static void noteEnd(GtkWidget*, WebKitWebProcessTerminationReason reason, gpointer data) {
        auto& self = *static_cast<WebProcessEnd*>(data);
        if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API || self.endedAt_) return;
        self.endedAt_ = std::chrono::steady_clock::now();
        self.conditionHeld_ = self.condition_();
    }

    GtkWidget* view_;
    Finalized engine_;
    std::function<bool()> condition_;
    gulong signal_;
    std::optional<std::chrono::steady_clock::time_point> endedAt_;
    bool conditionHeld_ = false;
};

// A page that closes itself runs closeActivity's "OK" before its web process ends: its answer
// tells the backend, synchronously, every round, and only then does the process end. A page
// whose answer never returns is ended once the bound has passed.
TEST_F(HostWindowE2e, APageThatClosesItselfRunsItsOkBeforeItsProcessEnds) {
    using Clock = std::chrono::steady_clock;
    constexpr auto bound = platform::linux_impl::WebKitGtkWebView::processEndBound;
    std::mutex mutex;
    bool heardOk = false;
    backend->route("GET", "/told/close-1/OK", [&, q = queue](const auto&, const auto&) {
        {
            std::lock_guard lock(mutex);
            heardOk = true;
        }
        q->post([] {});
        return mockbackend::Answer::text(200, "heard");
    });
    const auto heard = [&] {
        std::lock_guard lock(mutex);
        return heardOk;
    };
    HostWindow window(settings(375, 667));
    const struct {
        const char* query;
        int rounds;
        bool answerReturns;
    } cases[] = {{"", 10, true}, {"?stay", 1, false}};
    for (const auto& c : cases) {
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(std::string(c.query) + " round " + std::to_string(round));
            {
                std::lock_guard lock(mutex);
                heardOk = false;
            }
            told.clear();
            const auto openedAt = Clock::now();
            std::optional<WebProcessEnd> page;
            {
                const auto screen = facade::getMinimalViewFrameViewControllerLibrary(
                    backend->baseUrl() + "/pages/close-activity.html" + c.query, "",
                    window.viewController(), false, std::nullopt);
                window.show(screen);
                const auto view = webViewIn(*screen->view());
                ASSERT_NE(view, nullptr);
                page.emplace(platform::linux_impl::gtkWidgetOf(*view), heard);
            }
            ASSERT_TRUE(queue->runUntil([&] { return !told.empty(); }, kBound));
            ASSERT_TRUE(queue->runUntil([&] { return page->gone(); }, kBound))
                << "the closed page's engine is still held";
            ASSERT_TRUE(page->ended()) << "the library did not end the web process";
            EXPECT_TRUE(page->conditionHeldAtEnd()) << "the process ended before the page's OK ran";
            // How soon after its OK the process ends depends on the machine's speed, so only
            // the order is checked; the bound shows where the answer never returns.
            if (!c.answerReturns) {
                EXPECT_GE(page->endedAt() - openedAt, bound) << "ended before the bound passed";
            }
        }
    }
}

// A page that closes its own screen leaves the window without the host's refresh, and stops:
// its engine is let go and its timer falls silent, while the timer of a page still open goes
// on ticking, each tick a request to the mock.
TEST_F(HostWindowE2e, APageThatClosesItselfLeavesTheWindowAndStopsRunning) {
    // Every tick wakes the main queue, so a wait for ticks hears each one.
    backend->route("GET", "/tick/*/*", [q = queue](const auto&, const auto&) {
        q->post([] {});
        return mockbackend::Answer::text(200, "tick");
    });
    const auto ticksOf = [&](const std::string& name) {
        std::size_t count = 0;
        for (const auto& request : backend->requests()) {
            count += request.path.rfind("/tick/" + name + "/", 0) == 0 ? 1 : 0;
        }
        return count;
    };
    const auto liveTicks = [&](std::size_t more) {
        const std::size_t goal = ticksOf("live") + more;
        return queue->runUntil([&] { return ticksOf("live") >= goal; }, kBound);
    };
    platform::linux_impl::WebKitGtkWebView live;
    WebViewWindow liveWindow(live, 200, 200);
    live.loadUrl(backend->baseUrl() + "/pages/ticking.html?name=live");

    HostWindow window(settings(375, 667));
    std::optional<Finalized> engine;
    {
        const auto screen = facade::getMinimalViewFrameViewControllerLibrary(
            backend->baseUrl() + "/pages/ticking.html?name=closing&close", "",
            window.viewController(), false, std::nullopt);
        window.show(screen);
        const auto page = webViewIn(*screen->view());
        ASSERT_NE(page, nullptr);
        GtkWidget* widget = platform::linux_impl::gtkWidgetOf(*page);
        ASSERT_EQ(gtk_widget_get_parent(widget), window.widget()) << "the page is in the window";
        engine.emplace(widget);
    }
    ASSERT_TRUE(queue->runUntil([&] { return !told.empty(); }, kBound));
    EXPECT_GE(ticksOf("closing"), 3u);
    EXPECT_TRUE(window.openScreens().empty());
    ASSERT_TRUE(queue->runUntil([&] { return engine->gone(); }, kBound))
        << "the closed page's engine is still held";

    // A request sent just before the page went may still arrive: after a grace of five live
    // ticks, a page still running would tick about as often as the live one.
    ASSERT_TRUE(liveTicks(5));
    const std::size_t closedTicks = ticksOf("closing");
    ASSERT_TRUE(liveTicks(10));
    EXPECT_EQ(ticksOf("closing"), closedTicks) << "the closed page's timer still runs";
}

TEST_F(HostWindowE2e, AHostControllerKeptBeyondItsWindowReachesNoWindow) {
    std::shared_ptr<ui::ViewController> host;
    {
        HostWindow window(settings(320, 480));
        host = window.viewController();
        window.show(classicScreen(window));
    }
    // The wrapper's controller outlives the window: what happens on it is nobody's to tell.
    host->view()->subviews().back()->removeFromSuperview();
    host->view()->addSubview(std::make_shared<ui::View>());
    EXPECT_TRUE(told.empty());
}

TEST_F(HostWindowE2e, TheWidgetGoesIntoTheHostsTreeAndCapturesWaitForThePage) {
    auto s = settings(320, 480);
    s.ownWindow = false;
    HostWindow window(s);
    GtkWidget* widget = window.widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(gtk_widget_get_root(widget), nullptr) << "no window of ours";

    // The host's own window holds a box with its own header and the screens.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(box), gtk_label_new("The host's own header"));
    gtk_box_append(GTK_BOX(box), widget);
    WebViewWindow hostWindow(box, 320, 520);
    EXPECT_NE(gtk_widget_get_root(widget), nullptr);

    window.show(classicScreen(window));
    // The page shows once it has loaded.
    const std::vector<int> pageBackground{0xf4, 0xf6, 0xfb};  // echo.html's
    const ui::Point centre{160, 300};
    std::optional<ui::Image> shot;
    bool shown = false;
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!shown && std::chrono::steady_clock::now() < end) {
        window.refresh();
        ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
        shown = colourAt(*shot, centre) == pageBackground;
    }
    ASSERT_TRUE(shown) << "the page never showed in the window";
    // A refresh makes the earlier pictures stale: none until the new ones are in, and those
    // show the page as it is.
    window.refresh();
    EXPECT_FALSE(window.capture().has_value());
    ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
    EXPECT_EQ(colourAt(*shot, centre), pageBackground);
    writePng("host-window-in-host-tree.png", platform::makePlatformImageCodec()->encodePng(*shot));
    gtk_box_remove(GTK_BOX(box), widget);
}

TEST_F(HostWindowE2e, TheHostsImagesReachTheScreensByTheNamesTheyAsk) {
    // Each image a screen asks for, as a file of the host's directory of its own size.
    struct Asked {
        std::string name;
        int width;
    };
    const std::vector<Asked> asked{{"LogoHeaderTarvoPay", 120},  // the bars' logo
                                   {"splashLogo", 90},           // the ID-card scan's logo
                                   {"infoAlertIcon", 40},        // no-internet dialog, scan hints
                                   {"errorAlertIcon", 44}};      // unreadable-photo dialog
    testing::TempDirectory images;
    const auto codec = platform::makePlatformImageCodec();
    for (const auto& [name, width] : asked) {
        std::ofstream(images.path() / (name + ".png"), std::ios::binary)
            << codec->encodePng(ui::Image::filled(width, 40, 200, 40, 40));
    }
    auto s = settings(375, 667);
    s.imagesDirectory = images.path().string();
    HostWindow window(s);
    const auto host = window.viewController();
    const auto screens = facade::screenEnvironmentFor(*host);
    for (const auto& [name, width] : asked) {
        const auto image = screens->assets->image(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->pixelWidth, width) << name;
    }

    // The dialogs show theirs on the icon button.
    auto noInternet =
        std::make_shared<toolscreens::AlertViewController>(*ui::Coder::empty(), screens);
    auto unreadable =
        std::make_shared<camera::InePhotoAlertViewController>(*ui::Coder::empty(), screens);
    ASSERT_TRUE(host->present(noInternet, false));
    window.refresh();
    ASSERT_TRUE(noInternet->closeButton()->image);
    EXPECT_EQ(noInternet->closeButton()->image->pixelWidth, 40);
    unreadable->view();
    ASSERT_TRUE(unreadable->closeButton()->image);
    EXPECT_EQ(unreadable->closeButton()->image->pixelWidth, 44);
    std::optional<ui::Image> shot;
    ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
    writePng("host-window-images-no-internet.png", codec->encodePng(*shot));
    EXPECT_TRUE(window.closeTopScreen());
}

TEST_F(HostWindowE2e, TheHostsImagePortWinsAndAMissingImageLeavesItsSlotEmpty) {
    testing::TempDirectory images;
    std::ofstream(images.path() / "infoAlertIcon.png", std::ios::binary)
        << platform::makePlatformImageCodec()->encodePng(ui::Image::filled(40, 40, 0, 0, 200));
    auto own = std::make_shared<platform::headless::InMemoryAssetProvider>();
    own->add("LogoHeaderTarvoPay", ui::Image::filled(100, 20, 0, 0, 0));
    auto s = settings(375, 667);
    s.imagesDirectory = images.path().string();
    s.assets = own;
    HostWindow withPort(s);
    const auto& assets = *withPort.viewController()->environment().assets;
    EXPECT_EQ(assets.image("LogoHeaderTarvoPay")->pixelWidth, 100);
    EXPECT_EQ(assets.image("infoAlertIcon"), nullptr) << "the port alone answers";

    // A directory without the icon: the dialog's button has no picture and still dismisses.
    HostWindow without(settings(375, 667));
    const auto host = without.viewController();
    auto dialog = std::make_shared<toolscreens::AlertViewController>(*ui::Coder::empty(),
                                                                     host->environmentPtr());
    ASSERT_TRUE(host->present(dialog, false));
    without.refresh();
    EXPECT_EQ(dialog->closeButton()->image, nullptr);
    EXPECT_TRUE(without.closeTopScreen());
}

TEST_F(HostWindowE2e, AnImagesFolderOfPipesDevicesAndHugeFilesLeavesTheirSlotsEmpty) {
    // Under the names the screens ask for: a named pipe nobody writes to, a link to a device
    // without end, a file of 1 GiB (sparse: it costs no disk) and a directory.
    testing::TempDirectory images;
    const auto& dir = images.path();
    ASSERT_EQ(::mkfifo((dir / "infoAlertIcon.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "errorAlertIcon.png");
    constexpr off_t kHugeFile = off_t{1} << 30;
    {
        const int fd =
            ::open((dir / "LogoHeaderTarvoPay.png").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, kHugeFile), 0);
        ::close(fd);
    }
    std::filesystem::create_directory(dir / "splashLogo.png");
    auto s = settings(375, 667);
    s.imagesDirectory = dir.string();
    HostWindow window(s);
    const auto host = window.viewController();
    const auto screens = facade::screenEnvironmentFor(*host);

    // The dialogs are built, their icon buttons empty, and the host holds at no moment anything
    // of the files' size (a margin for GTK's own work, far below it).
    {
        const MainThreadDeadline deadline(kBound, "the dialogs over the hostile images folder");
        const testing::PeakMemoryGrowth growth;
        ASSERT_TRUE(growth.restarted()) << "/proc/self/clear_refs cannot be written";
        auto noInternet =
            std::make_shared<toolscreens::AlertViewController>(*ui::Coder::empty(), screens);
        ASSERT_TRUE(host->present(noInternet, false));
        window.refresh();
        EXPECT_EQ(noInternet->closeButton()->image, nullptr);
        auto unreadable =
            std::make_shared<camera::InePhotoAlertViewController>(*ui::Coder::empty(), screens);
        unreadable->view();
        EXPECT_EQ(unreadable->closeButton()->image, nullptr);
        for (const char* name :
             {"LogoHeaderTarvoPay", "splashLogo", "infoAlertIcon", "errorAlertIcon"}) {
            EXPECT_EQ(screens->assets->image(name), nullptr) << name;
        }
        EXPECT_LT(growth.bytes(), kHugeFile / 8);
    }
    std::optional<ui::Image> shot;
    ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
    writePng("host-window-hostile-images-no-internet.png",
             platform::makePlatformImageCodec()->encodePng(*shot));
    EXPECT_TRUE(window.closeTopScreen());
}

}  // namespace
}  // namespace tarvo::e2e
