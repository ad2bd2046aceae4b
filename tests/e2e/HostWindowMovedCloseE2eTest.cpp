// A frame screen made for one window and shown in another closes where it shows, as GTK draws
// and hit-tests both windows: its page's closeActivity and its close cross take it out of the
// window showing it, which is told of it, and leave the window it was made for, and the screen
// that window shows, as they were. The PNGs are GTK's renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowStackFixture.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;
using Names = std::vector<std::string>;

// What a window draws where no screen draws anything.
const Colour kBlank{255, 255, 255};

struct Close {
    const char* name;
    bool classic;
    bool disableTopBar;
    // How the other window holds the screen.
    HeldBy held;
    // Closes `screen`, which `window` shows.
    std::function<void(platform::linux_impl::HostWindow& window, ui::ViewController& screen)> close;
};

class HostWindowMovedCloseE2e : public WindowStackFixture {
  protected:
    // Settings whose window writes down, in `told`, each screen it tells closed.
    HostWindow::Settings telling(Names& told) {
        auto s = settings();
        s.onScreenClosed = [&told](const HostWindow::ClosedScreen& closed) {
            told.push_back(closed.className);
        };
        return s;
    }

    // Waits until `window` shows no page at its middle, and a click there reaches none.
    bool awaitEmpty(HostWindow& window) {
        return awaitGtk(window, kCentre, [](const Colour& shown, const GtkPick& pick) {
            return shown == kBlank && !pick.webView;
        });
    }

    // A screen made for one window and held by another, while the first shows a screen of its
    // own, closes as `close` has it.
    void closeInTheOtherWindow(const Close& close) {
        Names toldMadeFor;
        Names toldShowing;
        HostWindow madeFor(telling(toldMadeFor));
        HostWindow showing(telling(toldShowing));
        const auto moved = close.classic ? classicScreen(madeFor, kFirstPage)
                                         : minimalScreen(madeFor, kFirstPage, close.disableTopBar);
        const auto navigation = showing.viewController()->navigationController();
        ASSERT_TRUE(hold(showing, moved, close.held));
        ASSERT_TRUE(awaitPage(showing, *moved, kFirstPage)) << "the moved page never showed";
        writeGtkRender(last, std::string("host-window-moved-shown-") + close.name + ".png");
        const auto stays = minimalScreen(madeFor, kSecondPage);
        ASSERT_TRUE(madeFor.show(stays));
        ASSERT_TRUE(awaitPage(madeFor, *stays, kSecondPage)) << "the staying page never showed";

        close.close(showing, *moved);
        // The window tells of the screens on its host controller's view and pushed over it.
        if (close.held != HeldBy::presentedByNavigation) {
            ASSERT_TRUE(queue->runUntil([&] { return !toldShowing.empty(); }, kBound))
                << "the window showing the screen was not told of its close";
            EXPECT_EQ(toldShowing, Names{close.classic ? kClassicScreenName : kMinimalScreenName});
        }
        EXPECT_TRUE(awaitEmpty(showing)) << "the closed page still shows where it was";
        writeGtkRender(last, std::string("host-window-moved-closed-") + close.name + ".png");
        EXPECT_TRUE(awaitPage(madeFor, *stays, kSecondPage))
            << "the window the screen was made for lost its own screen";
        writeGtkRender(last, std::string("host-window-moved-stayed-") + close.name + ".png");

        EXPECT_TRUE(showing.openScreens().empty());
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(madeFor.openScreens(), Names{kMinimalScreenName});
        EXPECT_TRUE(toldMadeFor.empty()) << ::testing::PrintToString(toldMadeFor);
    }
};

TEST_F(HostWindowMovedCloseE2e, AScreenShownInAnotherWindowClosesThereOnly) {
    const auto pageCloses = [](HostWindow&, ui::ViewController& screen) {
        webViewIn(*screen.view())->evaluateJavaScript(minimalCall("closeActivity", "{}"));
    };
    // A person's tap on the cross, where GTK sends a click to the window's canvas, not a page.
    const auto crossTapped = [](HostWindow& window, ui::ViewController& screen) {
        const ui::Point cross = closeCrossOf(screen);
        const GtkPick pick = gtkPick(window.widget(), cross);
        EXPECT_TRUE(pick.widget && !pick.webView) << "the cross does not take the click";
        EXPECT_TRUE(window.tapAt(cross));
    };
    const std::vector<Close> closes{
        {"minimal-close-activity", false, false, HeldBy::shown, pageCloses},
        {"minimal-close-activity-without-bar", false, true, HeldBy::shown, pageCloses},
        {"minimal-cross", false, false, HeldBy::shown, crossTapped},
        {"classic-cross", true, false, HeldBy::shown, crossTapped},
        {"minimal-close-activity-pushed", false, false, HeldBy::pushed, pageCloses},
        {"minimal-cross-pushed", false, false, HeldBy::pushed, crossTapped},
        {"minimal-close-activity-presented-without-bar", false, true,
         HeldBy::presentedByNavigation, pageCloses},
    };
    for (const Close& close : closes) {
        SCOPED_TRACE(close.name);
        closeInTheOtherWindow(close);
    }
}

}  // namespace
}  // namespace tarvo::e2e
