// A frame screen's own close closes it however it is held, as GTK draws and hit-tests the
// window: shown on the host controller, pushed, presented by the navigation controller or by a
// shown native screen, in the window it was made for or another, in both frames, with its bar
// or without, by its page's closeActivity or a click on its cross. After the close the screen
// is open nowhere, the window showing it told of it once, and GTK draws what lay under it, no
// page of it shown. A close handler that shows the screen again is refused, and the window
// stays so. The PNGs are GTK's renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "WindowStackFixture.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;

// The native screen a presenting row shows under the frame screen.
const Colour kNativeUnder{0x3c, 0x64, 0xb4};

enum class Frame { classic, minimal, minimalWithoutBar };
enum class ClosedBy { closeActivity, crossClicked };

struct HeldCloseRow {
    Frame frame;
    HeldBy held;
    ClosedBy close;
    bool inAnotherWindow;
    // The close handler shows the screen that closed again.
    bool shownAgain = false;
};

std::string nameOf(const HeldCloseRow& row) {
    static const char* const frames[] = {"classic", "minimal", "minimal-without-bar"};
    static const char* const helds[] = {"shown", "pushed", "presented-by-navigation",
                                        "presented-by-native"};
    return std::string(frames[static_cast<int>(row.frame)]) + "-" +
           helds[static_cast<int>(row.held)] +
           (row.close == ClosedBy::closeActivity ? "-close-activity" : "-cross") +
           (row.inAnotherWindow ? "-in-another-window" : "") +
           (row.shownAgain ? "-shown-again" : "");
}

const std::vector<HeldBy> kHolds{HeldBy::shown, HeldBy::pushed, HeldBy::presentedByNavigation,
                                 HeldBy::presentedByScreen};

// The ways `frame` closes itself: the classic frame by its cross only, a frame without its bar
// by its page only.
std::vector<ClosedBy> closesOf(Frame frame) {
    switch (frame) {
        case Frame::classic:
            return {ClosedBy::crossClicked};
        case Frame::minimal:
            return {ClosedBy::closeActivity, ClosedBy::crossClicked};
        case Frame::minimalWithoutBar:
            return {ClosedBy::closeActivity};
    }
    return {};
}

// Every frame held every way, closed every way it closes, in the window it was made for and in
// another. A frame that closes both ways takes one window each way, the windows swapped from one
// hold to the next.
std::vector<HeldCloseRow> heldCloseRows() {
    std::vector<HeldCloseRow> rows;
    for (const Frame frame : {Frame::minimal, Frame::minimalWithoutBar, Frame::classic}) {
        bool swapped = false;
        for (const HeldBy held : kHolds) {
            const auto closes = closesOf(frame);
            if (closes.size() == 2) {
                rows.push_back({frame, held, closes[0], swapped});
                rows.push_back({frame, held, closes[1], !swapped});
                swapped = !swapped;
                continue;
            }
            rows.push_back({frame, held, closes[0], false});
            rows.push_back({frame, held, closes[0], true});
        }
    }
    return rows;
}

// Every frame held every way and closed every way it closes, in the window it was made for
// and in another, the close handler of the window showing it showing it again.
std::vector<HeldCloseRow> shownAgainRows() {
    std::vector<HeldCloseRow> rows;
    for (const Frame frame : {Frame::minimal, Frame::minimalWithoutBar, Frame::classic}) {
        for (const HeldBy held : kHolds) {
            for (const ClosedBy close : closesOf(frame)) {
                for (const bool inAnotherWindow : {false, true}) {
                    rows.push_back({frame, held, close, inAnotherWindow, true});
                }
            }
        }
    }
    return rows;
}

// The line a refused show() of a screen that closed itself prints.
constexpr const char* kNotShownAgain = "has closed its page: it cannot be shown again";

class HostWindowHeldCloseE2e : public WindowStackFixture {
  protected:
    // A window that writes down each screen it tells closed, and shows `showAgain` again when
    // it tells that one, writing down what show() answered.
    struct ToldWindow {
        explicit ToldWindow(HostWindow::Settings s) : window(telling(std::move(s))) {}
        HostWindow::Settings telling(HostWindow::Settings s) {
            s.onScreenClosed = [this](const HostWindow::ClosedScreen& closed) {
                told.push_back(closed.screen.get());
                if (closed.screen && closed.screen.get() == showAgain) {
                    shownAgain.push_back(window.show(closed.screen));
                }
            };
            return s;
        }
        std::vector<const ui::ViewController*> told;
        const ui::ViewController* showAgain = nullptr;
        std::vector<bool> shownAgain;
        HostWindow window;
    };

    std::shared_ptr<ui::ViewController> nativeScreen(HostWindow& window) {
        auto screen = std::make_shared<ui::ViewController>(
            *ui::Coder::empty(), window.viewController()->environmentPtr());
        screen->view()->backgroundColor = ui::Color{
            kNativeUnder[0] / 255.0, kNativeUnder[1] / 255.0, kNativeUnder[2] / 255.0, 1.0};
        return screen;
    }

    std::shared_ptr<ui::ViewController> frameScreen(HostWindow& madeFor, Frame frame) {
        return frame == Frame::classic
                   ? classicScreen(madeFor, kFirstPage)
                   : minimalScreen(madeFor, kFirstPage, frame == Frame::minimalWithoutBar);
    }

    // Holds `screen`, a frame screen made for `madeFor`, in `showing` as `row` says, closes it
    // as a person or its page would, and checks what is left in both windows.
    void closeHeld(const HeldCloseRow& row, std::shared_ptr<ui::ViewController> screen,
                   ToldWindow& madeFor, ToldWindow& showing) {
        HostWindow& window = showing.window;
        const bool presented =
            row.held == HeldBy::presentedByNavigation || row.held == HeldBy::presentedByScreen;
        // A presented screen's close leaves the screen under it.
        const auto under = presented ? nativeScreen(window) : nullptr;
        if (under) {
            ASSERT_TRUE(window.show(under));
        }
        ASSERT_TRUE(hold(window, screen, row.held, under.get()));
        ASSERT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the page never showed";
        if (presented) writeGtkRender(last, "held-close-" + nameOf(row) + "-before.png");
        // Kept to look for it after the screen is let go.
        GtkWidget* const page = GTK_WIDGET(g_object_ref(pageWidget(*screen)));
        madeFor.told.clear();
        showing.told.clear();
        showing.shownAgain.clear();
        showing.showAgain = row.shownAgain ? screen.get() : nullptr;
        platform::headless::ScopedLogCapture log;

        if (row.close == ClosedBy::closeActivity) {
            webViewIn(*screen->view())->evaluateJavaScript(minimalCall("closeActivity", "{}"));
        } else {
            const ui::Point cross = closeCrossOf(*screen);
            ASSERT_FALSE(gtkPick(window.widget(), cross).webView) << "a page takes the click";
            ASSERT_TRUE(gtkClick(window.widget(), cross)) << "nothing takes the click";
        }
        const ui::ViewController* const closed = screen.get();
        EXPECT_TRUE(queue->runUntil([&] { return !showing.told.empty(); }, kBound))
            << "the window was not told of the close";
        // Nothing of the test keeps the closed screen: what the window keeps is what stays.
        screen.reset();
        const Colour underColour = under ? kNativeUnder : kWhite;
        EXPECT_TRUE(awaitGtk(window, kCentre, [&](const Colour& shown, const GtkPick& pick) {
            return shown == underColour && !pick.webView && pick.widget &&
                   !gtk_widget_is_ancestor(page, window.widget());
        })) << "GTK does not draw what lay under the closed screen";
        writeGtkRender(last, "held-close-" + nameOf(row) + ".png");
        g_object_unref(page);

        EXPECT_EQ(showing.told, std::vector<const ui::ViewController*>{closed});
        if (row.shownAgain) {
            EXPECT_EQ(showing.shownAgain, std::vector<bool>{false}) << "show() took the screen";
            EXPECT_EQ(linesHolding(log->lines(), kNotShownAgain), 1u)
                << ::testing::PrintToString(log->lines());
        }
        showing.showAgain = nullptr;
        EXPECT_EQ(window.openScreens(),
                  under ? std::vector<std::string>{"ViewController"} : std::vector<std::string>{});
        if (&madeFor != &showing) {
            EXPECT_TRUE(madeFor.told.empty());
            EXPECT_TRUE(madeFor.window.openScreens().empty());
        }
        if (under) {
            ASSERT_TRUE(window.closeTopScreen());
            showing.told.clear();
        }
    }

    // Makes each row's screen in the first window and closes it held as the row says.
    void closeEach(const std::vector<HeldCloseRow>& rows) {
        ToldWindow first(settings());
        ToldWindow second(settings());
        // The pages of the rows ahead load while a row runs.
        constexpr std::size_t kAhead = 2;
        std::deque<std::shared_ptr<ui::ViewController>> made;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            while (made.size() < kAhead && i + made.size() < rows.size()) {
                made.push_back(frameScreen(first.window, rows[i + made.size()].frame));
            }
            SCOPED_TRACE(nameOf(rows[i]));
            auto screen = std::move(made.front());
            made.pop_front();
            closeHeld(rows[i], std::move(screen), first, rows[i].inAnotherWindow ? second : first);
        }
    }
};

TEST_F(HostWindowHeldCloseE2e, AScreensOwnCloseClosesItHoweverItIsHeld) {
    closeEach(heldCloseRows());
}

// A frame screen that closed itself has let go of its page, or its cross no longer closes it:
// its close handler's show() is refused with one line, nothing of it is drawn or takes a click,
// and the window tells its close once.
TEST_F(HostWindowHeldCloseE2e, AScreenThatClosedItselfIsNotShownAgainByItsCloseHandler) {
    closeEach(shownAgainRows());
}

}  // namespace
}  // namespace tarvo::e2e
