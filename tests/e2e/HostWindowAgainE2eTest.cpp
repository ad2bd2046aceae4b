// The host's window the second time, as GTK draws and hit-tests it: a dialog shown again dims
// its page as the first time did, a screen presented again shows and takes its clicks, a
// screen's presentation goes with it to the window that shows it, every pushed screen that
// closes is told, and a screen already open is not shown again. The PNGs are GTK's renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowStackFixture.hpp"
#include "facade/ActivityWrapper.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/ui/NavigationController.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;
using minimalviewframe::MinimalViewFrameViewControllerLibrary;
using Names = std::vector<std::string>;

MinimalViewFrameViewControllerLibrary& minimalFrame(ui::ViewController& screen) {
    return dynamic_cast<MinimalViewFrameViewControllerLibrary&>(screen);
}

class HostWindowAgainE2e : public WindowStackFixture {
  protected:
    // Settings whose window writes down, in `told`, each screen it tells closed.
    HostWindow::Settings telling() {
        auto s = settings();
        s.onScreenClosed = [this](const HostWindow::ClosedScreen& closed) {
            told.push_back(closed.className);
        };
        return s;
    }

    // Waits until the dialog's card covers the middle of `window` and the page around it is
    // darker; `dimmed` is the colour there.
    bool awaitDialog(HostWindow& window, Colour& dimmed) {
        return awaitDialogOver(window, kFirstPage, dimmed);
    }

    // Waits until `window` shows nothing at the middle and above a card: no page, no dialog.
    bool awaitEmpty(HostWindow& window) {
        const auto empty = [](const Colour& shown, const GtkPick& pick) {
            return shown == kWhite && !pick.webView;
        };
        return awaitGtk(window, kCentre, empty) && awaitGtk(window, kAboveCard, empty);
    }

    std::shared_ptr<ui::ViewController> plainScreen(HostWindow& window) {
        return std::make_shared<ui::ViewController>(*ui::Coder::empty(),
                                                    window.viewController()->environmentPtr());
    }

    Names told;
};

// The minimal frame keeps one no-internet dialog and presents it each time the connection
// goes: each showing dims the page as the first did, and its button takes the dialog away.
TEST_F(HostWindowAgainE2e, TheNoInternetDialogShownAgainDimsItsPageAlike) {
    HostWindow window(settings());
    const auto screen = minimalScreen(window, kFirstPage);
    window.show(screen);
    ASSERT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the page never showed";
    Colour firstDimmed;
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        minimalFrame(*screen).showAlertView();
        Colour dimmed;
        ASSERT_TRUE(awaitDialog(window, dimmed)) << "the dialog did not show over the page";
        writeGtkRender(last, "host-window-no-internet-" + std::to_string(showing) + ".png");
        EXPECT_TRUE(isDimmed(dimmed, kFirstPage)) << "the page is not dimmed once";
        if (firstDimmed.empty()) firstDimmed = dimmed;
        EXPECT_TRUE(nearColour(dimmed, firstDimmed)) << "dimmed otherwise than the first time";
        ASSERT_TRUE(window.tap("Entendido"));
        ASSERT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the page did not come back";
    }
}

// A page screen presented, dismissed and presented again, by the same presenter and by
// another, shows each time and takes the clicks at its middle; dismissed, it leaves.
TEST_F(HostWindowAgainE2e, AScreenPresentedAgainShowsAndTakesItsClicks) {
    HostWindow window(settings());
    const std::shared_ptr<ui::ViewController> navigation =
        window.viewController()->navigationController();
    const auto other = plainScreen(window);  // a screen on the host controller's view
    window.show(other);
    const auto page = minimalScreen(window, kSecondPage);
    const struct {
        const char* name;
        std::shared_ptr<ui::ViewController> presenter;
    } presentations[] = {{"navigation", navigation},
                         {"navigation-again", navigation},
                         {"another-screen", other},
                         {"navigation-once-more", navigation}};
    for (const auto& [name, presenter] : presentations) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(presenter->present(page, true));
        ASSERT_TRUE(awaitPage(window, *page, kSecondPage)) << "not shown, or not clicked";
        writeGtkRender(last, std::string("host-window-presented-by-") + name + ".png");
        page->dismiss(true);
        ASSERT_TRUE(awaitEmpty(window)) << "the dismissed page still shows";
    }
}

// A window destroyed while its screen presents a dialog takes neither with it: a second
// window showing the screen shows the dialog over its page. A third window showing it then
// takes both and leaves the second empty; the page moves without a GTK warning.
TEST_F(HostWindowAgainE2e, APresentationGoesWithItsScreenToTheWindowThatShowsIt) {
    const std::size_t warnings = loggedWarnings().gtk;
    std::optional<HostWindow> first(std::in_place, settings());
    const auto screen = minimalScreen(*first, kFirstPage);
    first->show(screen);
    ASSERT_TRUE(awaitPage(*first, *screen, kFirstPage)) << "the page never showed";
    minimalFrame(*screen).showAlertView();
    Colour dimmed;
    ASSERT_TRUE(awaitDialog(*first, dimmed)) << "the dialog did not show in the first window";
    first.reset();
    ASSERT_NE(screen->presentedViewController(), nullptr) << "the screen still presents";

    HostWindow second(settings());
    ASSERT_TRUE(second.show(screen));
    ASSERT_TRUE(awaitDialog(second, dimmed)) << "the dialog of a destroyed window's screen";
    EXPECT_TRUE(isDimmed(dimmed, kFirstPage)) << "not the page dimmed once";
    writeGtkRender(last, "host-window-moved-second.png");

    HostWindow third(settings());
    ASSERT_TRUE(third.show(screen));
    ASSERT_TRUE(awaitDialog(third, dimmed)) << "the dialog did not move with its screen";
    EXPECT_TRUE(isDimmed(dimmed, kFirstPage)) << "not the page dimmed once";
    writeGtkRender(last, "host-window-moved-third.png");
    EXPECT_TRUE(awaitEmpty(second)) << "the second window still shows the dialog or the page";
    writeGtkRender(last, "host-window-moved-from.png");
    EXPECT_EQ(loggedWarnings().gtk, warnings) << "GTK warned while the page moved";
    EXPECT_TRUE(second.openScreens().empty());
    EXPECT_EQ(third.openScreens(),
              (Names{"MinimalViewFrameViewControllerLibrary", "AlertViewController"}));

    ASSERT_TRUE(third.tap("Entendido"));
    EXPECT_TRUE(awaitPage(third, *screen, kFirstPage)) << "the page did not come back";
}

// Screens pushed one over the other, as ActivityWrapper::showScreen pushes them, are each told
// when they close: one by one, the top first; at once (back to the start), the top first too.
TEST_F(HostWindowAgainE2e, EveryPushedScreenThatClosesIsToldInOrder) {
    HostWindow window(telling());
    const auto navigation = window.viewController()->navigationController();
    const auto wrapper = std::make_shared<facade::ActivityWrapper>(window.viewController());
    // Where the machine's network has no Wi-Fi, modem or Ethernet device, the connectivity
    // screen puts its dialog over everything: that one goes first.
    const auto dismissDialogs = [&] {
        while (navigation->presentedViewController()) window.closeTopScreen();
    };
    const struct {
        const char* name;
        Names pushed;
        bool atOnce;
    } rows[] = {
        {"two names", {"AlertViewController", "BlackTopbarTarvo"}, false},
        {"one name twice", {"AlertViewController", "AlertViewController"}, false},
        {"back to the start", {"AlertViewController", "BlackTopbarTarvo"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& name : row.pushed) wrapper->showScreen(name);
        dismissDialogs();
        told.clear();
        EXPECT_EQ(window.openScreens(), row.pushed);
        if (row.atOnce) {
            navigation->popToRootViewController(true);
        } else {
            ASSERT_TRUE(window.closeTopScreen());
            EXPECT_EQ(told, Names{row.pushed[1]});
            ASSERT_TRUE(window.closeTopScreen());
        }
        EXPECT_EQ(told, (Names{row.pushed[1], row.pushed[0]}));
        EXPECT_TRUE(window.openScreens().empty());
        EXPECT_FALSE(window.closeTopScreen());
    }
}

// show() of a screen that is open already, pushed, shown or presented, is refused with an
// error line: the screen stays where it is, listed once, and closes once.
TEST_F(HostWindowAgainE2e, ShowingAScreenAlreadyOpenIsRefused) {
    HostWindow window(telling());
    const auto navigation = window.viewController()->navigationController();
    const auto shown = plainScreen(window);
    const auto pushed = plainScreen(window);
    const auto presented = plainScreen(window);
    ASSERT_TRUE(window.show(shown));
    navigation->pushViewController(pushed, false);
    ASSERT_TRUE(navigation->present(presented, false));
    for (const auto& screen : {shown, pushed, presented}) {
        platform::headless::ScopedLogCapture log;
        EXPECT_FALSE(window.show(screen));
        EXPECT_TRUE(log->contains("is open already")) << ::testing::PrintToString(log->lines());
    }
    EXPECT_EQ(window.openScreens(), (Names{"ViewController", "ViewController", "ViewController"}));
    EXPECT_EQ(navigation->topViewController(), pushed);
    EXPECT_EQ(presented->presentingViewController(), navigation);

    ASSERT_TRUE(window.closeTopScreen());  // the presented one
    EXPECT_EQ(told, Names{"ViewController"});
    ASSERT_TRUE(window.closeTopScreen());
    ASSERT_TRUE(window.closeTopScreen());
    EXPECT_EQ(told, (Names{"ViewController", "ViewController", "ViewController"}));
    EXPECT_FALSE(window.closeTopScreen());
}

}  // namespace
}  // namespace tarvo::e2e
