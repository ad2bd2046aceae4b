// What a person sees of the host's window and where a click lands, as GTK itself draws and
// hit-tests it: a screen presented over a page covers it and takes its clicks, a dialog lets
// the dimmed page show around it, screens pushed in a row show the last one's page, and a
// screen the host opens when one closes shows, however the closed one went. No test refreshes
// the window; each waits, within a bound, for GTK to show what it should. The PNGs are GTK's
// renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GtkPicture.hpp"
#include "WebKitHarness.hpp"
#include "facade/ScreenFactories.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/HostWindow.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ViewController.hpp"
#include "toolscreens/AlertViewController.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::HostWindow;
using Colour = std::vector<int>;

// The colours of the two solid pages (solid.html).
const Colour kFirstPage{0xc0, 0x30, 0x6a};
const Colour kSecondPage{0x2a, 0x9d, 0x8f};
// The middle of a 375 x 667 window: inside a page below the bar, and inside any tool or dialog.
constexpr ui::Point kCentre{187, 333};

// A call of the page to its minimal frame, as micro-apps make it.
std::string minimalCall(const std::string& functionName, const std::string& args) {
    return "window.webkit.messageHandlers.minimal.postMessage(JSON.stringify({functionName: '" +
           functionName + "', args: '" + args + "', operationId: 'op-1'}))";
}

class HostWindowStackE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        backend = pageServer();
        queue = std::make_shared<GLibMainQueue>();
    }

    HostWindow::Settings settings() { return {375, 667, "Window stack test", queue}; }

    std::string solidPage(const Colour& colour) const {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", colour[0], colour[1], colour[2]);
        return backend->baseUrl() + "/pages/solid.html?colour=" + hex;
    }

    std::shared_ptr<ui::ViewController> minimalScreen(HostWindow& window, const Colour& colour,
                                                      bool disableTopBar = false) const {
        return facade::getMinimalViewFrameViewControllerLibrary(
            solidPage(colour), "", window.viewController(), disableTopBar, std::nullopt);
    }

    std::shared_ptr<ui::ViewController> classicScreen(HostWindow& window,
                                                      const Colour& colour) const {
        return facade::getViewFrameViewControllerLibrary(classicConfiguration(solidPage(colour)),
                                                         "i-1", window.viewController(), false);
    }

    // Runs the main context until GTK shows, at `point` of the window, what `wanted` asks of
    // the colour it drew there and of where its hit-testing sends a click; false when that
    // did not come within the bound. `last` is GTK's last render.
    bool awaitGtk(HostWindow& window, ui::Point point,
                  const std::function<bool(const Colour&, const GtkPick&)>& wanted) {
        return queue->runUntil(
            [&] {
                last = gtkRender(window.widget());
                return wanted(colourAt(last, point), gtkPick(window.widget(), point));
            },
            kBound);
    }

    // Waits until `screen`'s page shows at `point`, a click there reaching it.
    bool awaitPage(HostWindow& window, const ui::ViewController& screen, const Colour& colour,
                   ui::Point point = kCentre) {
        const auto page = webViewIn(*const_cast<ui::ViewController&>(screen).view());
        if (!page) return false;
        GtkWidget* widget = platform::linux_impl::gtkWidgetOf(*page);
        return awaitGtk(window, point, [&](const Colour& shown, const GtkPick& pick) {
            return shown == colour && pick.webView == widget;
        });
    }

    std::unique_ptr<mockbackend::MockBackend> backend;
    std::shared_ptr<GLibMainQueue> queue;
    ui::Image last;
};

// A tool a page asks for, and the no-internet dialog, are presented over the page: GTK draws
// them over it and a click in them reaches them, not the page; the dialog leaves the dimmed
// page around its card, as the library's capture has it. Once dismissed, the page is back.
TEST_F(HostWindowStackE2e, AScreenPresentedOverAPageCoversItAndTakesItsClicks) {
    struct Over {
        const char* name;
        std::function<void(ui::ViewController& screen, platform::WebView& page)> present;
    };
    const std::vector<Over> overs{
        {"image-picker",
         [](auto&, auto& page) {
             page.evaluateJavaScript(minimalCall("executeViewFunctionality",
                                                 R"({\"typeOperation\":\"getResourceImage\"})"));
         }},
        {"code-scanner",
         [](auto&, auto& page) {
             page.evaluateJavaScript(
                 minimalCall("executeViewFunctionality", R"({\"typeOperation\":\"scanCode\"})"));
         }},
        {"no-internet",
         [](auto& screen, auto&) {
             toolscreens::presentNoInternetDialog(
                 screen, std::make_shared<toolscreens::AlertViewController>(
                             *ui::Coder::empty(), screen.environmentPtr()));
         }},
    };
    for (const auto& over : overs) {
        SCOPED_TRACE(over.name);
        HostWindow window(settings());
        const auto screen = minimalScreen(window, kFirstPage);
        window.show(screen);
        ASSERT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the page never showed";
        const auto page = webViewIn(*screen->view());

        over.present(*screen, *page);
        ASSERT_TRUE(awaitGtk(window, kCentre, [](const Colour& shown, const GtkPick& pick) {
            return shown != kFirstPage && pick.widget && !pick.webView;
        })) << "the page is still drawn or clicked where the presented screen is";
        writeGtkRender(last, std::string("host-window-over-page-") + over.name + ".png");
        // The library's capture composes the same picture; above the dialog's card the page
        // shows dimmed, and takes no click there either.
        const ui::Point aboveCard{187, 120};
        window.refresh();
        std::optional<ui::Image> shot;
        ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
        const ui::Image render = gtkRender(window.widget());
        for (const ui::Point point : {kCentre, aboveCard}) {
            EXPECT_TRUE(nearColour(colourAt(render, point), colourAt(*shot, point)))
                << "GTK and the capture differ at " << point.x << "," << point.y;
        }
        EXPECT_EQ(gtkPick(window.widget(), aboveCard).webView, nullptr);
        if (std::string(over.name) == "no-internet") {
            const Colour dimmed = colourAt(render, aboveCard);
            for (std::size_t c = 0; c < 3; ++c) {
                EXPECT_LT(dimmed[c], kFirstPage[c]) << "not the dimmed page, channel " << c;
                EXPECT_GT(dimmed[c], kFirstPage[c] / 4) << "not the dimmed page, channel " << c;
            }
        }

        // Tools are presented over the navigation stack, the dialog over the screen itself.
        auto presented = screen->presentedViewController();
        if (!presented)
            presented = window.viewController()->navigationController()->presentedViewController();
        ASSERT_NE(presented, nullptr);
        presented->dismiss(true);
        EXPECT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the page did not come back";
    }
}

// Two screens pushed in a row, as ActivityWrapper::showScreen pushes them: the second's page
// shows and takes the clicks, the first's leaves the window; popping brings the first back.
TEST_F(HostWindowStackE2e, ScreensPushedInARowShowTheLastOnesPage) {
    HostWindow window(settings());
    const auto navigation = window.viewController()->navigationController();
    ASSERT_NE(navigation, nullptr);
    const auto first = minimalScreen(window, kFirstPage);
    navigation->pushViewController(first, true);
    ASSERT_TRUE(awaitPage(window, *first, kFirstPage)) << "the first page never showed";

    const auto second = minimalScreen(window, kSecondPage);
    navigation->pushViewController(second, true);
    ASSERT_TRUE(awaitPage(window, *second, kSecondPage)) << "the second page never showed";
    writeGtkRender(last, "host-window-pushed-twice.png");
    GtkWidget* firstPage = platform::linux_impl::gtkWidgetOf(*webViewIn(*first->view()));
    EXPECT_FALSE(gtk_widget_get_parent(firstPage) == window.widget() &&
                 gtk_widget_get_visible(firstPage))
        << "the covered page is still shown";
    EXPECT_EQ(window.openScreens(),
              (std::vector<std::string>{"MinimalViewFrameViewControllerLibrary",
                                        "MinimalViewFrameViewControllerLibrary"}));

    ASSERT_TRUE(window.closeTopScreen());
    EXPECT_TRUE(awaitPage(window, *first, kFirstPage)) << "the first page did not come back";
}

// Whichever way a screen closes, a screen the host opens when told of it stays open and
// shows its page.
TEST_F(HostWindowStackE2e, AScreenTheHostOpensWhenOneClosesShowsWhicheverWayItClosed) {
    struct Close {
        const char* name;
        bool classic;
        bool disableTopBar;
        std::function<void(HostWindow&, ui::ViewController& screen)> close;
    };
    const auto pageCloses = [](HostWindow&, ui::ViewController& screen) {
        webViewIn(*screen.view())->evaluateJavaScript(minimalCall("closeActivity", "{}"));
    };
    const std::vector<Close> closes{
        {"closeTopScreen", false, false, [](HostWindow& w, auto&) { w.closeTopScreen(); }},
        {"closeActivity with the bar", false, false, pageCloses},
        {"closeActivity without the bar", false, true, pageCloses},
        {"the minimal close cross", false, false,
         [](HostWindow&, ui::ViewController& s) {
             s.performAction("minimalCloseAction:", *s.view());
         }},
        {"the classic close cross", true, false,
         [](HostWindow&, ui::ViewController& s) {
             s.performAction("viewFrameCloseAction:", *s.view());
         }},
    };
    for (std::size_t row = 0; row < closes.size(); ++row) {
        const Close& close = closes[row];
        SCOPED_TRACE(close.name);
        std::vector<std::string> told;
        std::shared_ptr<ui::ViewController> opened;
        HostWindow* shown = nullptr;
        auto s = settings();
        s.onScreenClosed = [&](const HostWindow::ClosedScreen& closed) {
            told.push_back(closed.className);
            if (opened) return;
            opened = minimalScreen(*shown, kSecondPage);
            shown->show(opened);
        };
        HostWindow window(s);
        shown = &window;
        const auto screen = close.classic ? classicScreen(window, kFirstPage)
                                          : minimalScreen(window, kFirstPage, close.disableTopBar);
        window.show(screen);
        ASSERT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the first page never showed";

        close.close(window, *screen);
        ASSERT_TRUE(queue->runUntil([&] { return !told.empty(); }, kBound));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(window.openScreens(),
                  (std::vector<std::string>{"MinimalViewFrameViewControllerLibrary"}));
        EXPECT_TRUE(awaitPage(window, *opened, kSecondPage)) << "the opened page never showed";
        writeGtkRender(last, "host-window-opened-on-close-" + std::to_string(row + 1) + ".png");
    }
}

}  // namespace
}  // namespace tarvo::e2e
