// The host's window under Xvfb: screens laid out for the window's size, closes told to the host
// whoever makes them, the window's widget in a host's own GTK tree, and captures that wait for
// the pages' pictures of the last refresh.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WebKitHarness.hpp"
#include "facade/ActivityWrapper.hpp"
#include "facade/ScreenFactories.hpp"
#include "platform/linux/GLibMainQueue.hpp"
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


// The launch configuration of a classic screen on `url`, its bar black.
std::string classicConfiguration(const std::string& url) {
    return R"({"url":")" + url +
           R"(","topBar":{"backgroundColor":"RGBA(0.0, 0.0, 0.0, 1.0)/#000000",)"
           R"("textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff","titleText":"Prueba"}})";
}

const ui::View* findNamed(const ui::View& view, const std::string& name) {
    if (view.name == name) return &view;
    for (const auto& child : view.subviews()) {
        if (const auto* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

std::vector<int> pixelAt(const ui::Image& image, ui::Point p) {
    const auto* px = &image.rgba[(static_cast<std::size_t>(p.y) * image.pixelWidth +
                                  static_cast<std::size_t>(p.x)) *
                                 4];
    return {px[0], px[1], px[2]};
}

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
    writePng("host-window-414x896-no-internet.png",
             platform::makePlatformImageCodec()->encodePng(*shot));

    // A presented dialog is closed first, and is no screen of the host's.
    EXPECT_TRUE(window.closeTopScreen());
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_TRUE(told.empty());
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
    EXPECT_EQ(told, (std::vector<std::string>{"BlackTopbarTarvo", "ViewFrameViewControllerLibrary"}));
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
        shown = pixelAt(*shot, centre) == pageBackground;
    }
    ASSERT_TRUE(shown) << "the page never showed in the window";
    // A refresh makes the earlier pictures stale: none until the new ones are in, and those
    // show the page as it is.
    window.refresh();
    EXPECT_FALSE(window.capture().has_value());
    ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
    EXPECT_EQ(pixelAt(*shot, centre), pageBackground);
    writePng("host-window-in-host-tree.png", platform::makePlatformImageCodec()->encodePng(*shot));
    gtk_box_remove(GTK_BOX(box), widget);
}

}  // namespace
}  // namespace tarvo::e2e
