// What hosts and pages do to screens, in seeded random sequences over three windows (one in a
// host's own GTK tree), checked after every step against a plain record of what each window
// should hold: GTK's render and hit-testing at the middle show the top screen, the window lists
// its screens as the record does, and tells each screen that closed once, the top first. Then
// the closes a host may let go of its window from, and a close back to the start under a
// full-screen presentation. The PNGs are GTK's renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "WindowStackFixture.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/WebView.hpp"
#include "platform/ui/NavigationController.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;
using minimalviewframe::MinimalViewFrameViewControllerLibrary;
using Names = std::vector<std::string>;

// Long enough for a page to load on a busy machine; a step that passes takes milliseconds.
constexpr std::chrono::seconds kStepBound{20};

// A native screen of one solid colour, named apart from every other.
class SolidScreen final : public ui::ViewController {
  public:
    SolidScreen(std::shared_ptr<const ui::ScreenEnvironment> environment, std::string name,
                Colour colour)
        : ViewController(*ui::Coder::empty(), std::move(environment)),
          name_(std::move(name)),
          colour_(std::move(colour)) {}
    std::string_view className() const override { return name_; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        view()->backgroundColor =
            ui::Color{colour_[0] / 255.0, colour_[1] / 255.0, colour_[2] / 255.0, 1.0};
    }

  private:
    std::string name_;
    Colour colour_;
};

// The page's own close, as its bridge call reaches the frame.
void pageCloses(ui::ViewController& page) {
    dynamic_cast<MinimalViewFrameViewControllerLibrary&>(page).didReceiveScriptMessage(
        {"minimal", platform::JsValue::string(R"({"functionName":"closeActivity",)"
                                              R"("args":"{}","operationId":"op-1"})")});
}

class WindowSequenceE2e : public WindowStackFixture {
  protected:
    // A screen as the record has it: the colour it shows at the middle, and whether a page.
    struct Open {
        std::shared_ptr<ui::ViewController> screen;
        Colour colour;
        bool page = false;
    };

    // A window and what it should hold: the screens shown on its host controller's view, those
    // pushed over it and those presented, each list bottom first, and what it told closed.
    struct Place {
        std::unique_ptr<HostWindow> window;
        std::vector<Open> shown, pushed, presented;
        std::vector<const ui::ViewController*> told;

        std::vector<Open> order() const {
            std::vector<Open> all = shown;
            all.insert(all.end(), pushed.begin(), pushed.end());
            all.insert(all.end(), presented.begin(), presented.end());
            return all;
        }
        std::shared_ptr<ui::NavigationController> navigation() const {
            return window->viewController()->navigationController();
        }
    };

    HostWindow::Settings tellingInto(Place& place) {
        auto s = settings();
        s.onScreenClosed = [&place](const HostWindow::ClosedScreen& closed) {
            place.told.push_back(closed.screen.get());
        };
        return s;
    }

    // A colour of its own for the `n`th screen, far from white and from the frames' bars.
    static Colour colourOf(int n) {
        return {30 + (37 * n + 60) % 190, 30 + (91 * n + 20) % 190, 30 + (53 * n + 140) % 190};
    }

    // Whether GTK shows `top` (none: nothing) at the middle of `window`, a click there
    // reaching it.
    // GTK renders the middle pixel alone: the check runs after every step, on every window.
    static bool showsTop(HostWindow& window, const std::optional<Open>& top) {
        const Colour shown = gtkColourAt(window.widget(), kCentre);
        const GtkPick pick = gtkPick(window.widget(), kCentre);
        if (!top) return shown == kWhite && !pick.webView;
        if (top->page) return shown == top->colour && pick.webView == pageWidget(*top->screen);
        return nearColour(shown, top->colour) && pick.widget && !pick.webView;
    }

    void TearDown() override {
        if (hostsOwnWindow) gtk_window_destroy(GTK_WINDOW(hostsOwnWindow));
    }

    void runSequence(unsigned seed, int steps);

    GtkWidget* hostsOwnWindow = nullptr;
};

// What a step does, and on which window.
enum class Op { showNew, pushNew, pop, presentNew, dismiss, closeTop, move, pageCloses };

const char* nameOf(Op op) {
    switch (op) {
        case Op::showNew: return "show a new screen";
        case Op::pushNew: return "push a new screen";
        case Op::pop: return "pop";
        case Op::presentNew: return "present a new screen";
        case Op::dismiss: return "dismiss";
        case Op::closeTop: return "closeTopScreen";
        case Op::move: return "show a screen in another window";
        case Op::pageCloses: return "a page's own close";
    }
    return "?";
}

void WindowSequenceE2e::runSequence(unsigned seed, int steps) {
    std::mt19937 random(seed);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::array<Place, 3> places;
    for (auto& place : places) {
        auto s = tellingInto(place);
        s.ownWindow = &place != &places[2];
        place.window = std::make_unique<HostWindow>(s);
    }
    // The third window lies in the host's own tree, under a widget of the host's.
    hostsOwnWindow = gtk_window_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(box), gtk_label_new("The host's own widgets"));
    gtk_box_append(GTK_BOX(box), places[2].window->widget());
    gtk_window_set_child(GTK_WINDOW(hostsOwnWindow), box);
    gtk_window_present(GTK_WINDOW(hostsOwnWindow));

    int made = 0;
    const auto pagesOpen = [&] {
        int pages = 0;
        for (const auto& place : places) {
            for (const auto& open : place.order()) pages += open.page ? 1 : 0;
        }
        return pages;
    };
    // A new screen for `place`: now and then a page (two open at most: each is a web view that
    // takes its time to load), else a native screen.
    const auto newScreen = [&](Place& place, bool pageAllowed) {
        const int n = ++made;
        Open open{nullptr, colourOf(n), pageAllowed && pagesOpen() < 2 && below(8) == 0};
        if (open.page) {
            open.screen = minimalScreen(*place.window, open.colour);
        } else {
            open.screen = std::make_shared<SolidScreen>(
                place.window->viewController()->environmentPtr(), "Solid" + std::to_string(n),
                open.colour);
        }
        return open;
    };

    for (int step = 1; step <= steps; ++step) {
        const std::size_t at = below(3);
        Place& place = places[at];
        auto nav = place.navigation();
        std::vector<Open> pages;
        for (const auto* list : {&place.shown, &place.pushed}) {
            for (const auto& open : *list) {
                if (open.page) pages.push_back(open);
            }
        }
        // Crowded windows close more than they open.
        const bool crowded = place.order().size() >= 6;
        Op op;
        for (;;) {
            op = static_cast<Op>(below(8));
            if (crowded && (op == Op::showNew || op == Op::pushNew || op == Op::presentNew)) {
                continue;
            }
            if ((op == Op::pop && place.pushed.empty()) ||
                (op == Op::dismiss && place.presented.empty()) ||
                (op == Op::move && place.shown.empty()) ||
                (op == Op::pageCloses && pages.empty())) {
                continue;
            }
            break;
        }
        const std::string what = "seed " + std::to_string(seed) + ", step " +
                                 std::to_string(step) + ": " + nameOf(op) + " in window " +
                                 std::to_string(at);
        SCOPED_TRACE(what);

        std::size_t moved = at;  // where a move took the screen
        // What the step should close, window by window, the top first; kept until checked.
        std::array<std::vector<Open>, 3> closing;
        switch (op) {
            case Op::showNew: {
                const Open open = newScreen(place, true);
                ASSERT_TRUE(place.window->show(open.screen));
                place.shown.push_back(open);
                break;
            }
            case Op::pushNew: {
                const Open open = newScreen(place, true);
                nav->pushViewController(open.screen, below(2) == 0);
                place.pushed.push_back(open);
                break;
            }
            case Op::pop:
                ASSERT_NE(nav->popViewController(true), nullptr);
                closing[at].push_back(place.pushed.back());
                place.pushed.pop_back();
                break;
            case Op::presentNew: {
                Open open = newScreen(place, false);
                open.screen->modalPresentationStyle = below(2) == 0
                                                          ? ui::ModalPresentationStyle::FullScreen
                                                          : ui::ModalPresentationStyle::OverCurrentContext;
                const auto presenter = place.presented.empty()
                                           ? std::static_pointer_cast<ui::ViewController>(nav)
                                           : place.presented.back().screen;
                ASSERT_TRUE(presenter->present(open.screen, true));
                place.presented.push_back(open);
                break;
            }
            case Op::dismiss:
                if (below(3) == 0) {  // all of them, from the navigation controller
                    nav->dismiss(true);
                    closing[at].assign(place.presented.rbegin(), place.presented.rend());
                    place.presented.clear();
                } else {
                    place.presented.back().screen->dismiss(true);
                    closing[at].push_back(place.presented.back());
                    place.presented.pop_back();
                }
                break;
            case Op::closeTop: {
                const auto all = place.order();
                ASSERT_EQ(place.window->closeTopScreen(), !all.empty());
                if (all.empty()) break;
                closing[at].push_back(all.back());
                for (auto* list : {&place.presented, &place.pushed, &place.shown}) {
                    if (!list->empty() && list->back().screen == all.back().screen) {
                        list->pop_back();
                        break;
                    }
                }
                break;
            }
            case Op::move: {
                const std::size_t to = moved = (at + 1 + below(2)) % 3;
                const std::size_t which = below(place.shown.size());
                const Open open = place.shown[which];
                ASSERT_TRUE(places[to].window->show(open.screen));
                place.shown.erase(place.shown.begin() + static_cast<std::ptrdiff_t>(which));
                places[to].shown.push_back(open);
                closing[at].push_back(open);
                break;
            }
            case Op::pageCloses: {
                // Back to the start in the window that shows the page: what is shown on the host
                // controller and pushed over it closes; presentations stay.
                const Open page = pages[below(pages.size())];
                closing[at].assign(place.pushed.rbegin(), place.pushed.rend());
                closing[at].insert(closing[at].end(), place.shown.rbegin(), place.shown.rend());
                place.shown.clear();
                place.pushed.clear();
                pageCloses(*page.screen);
                break;
            }
        }

        for (std::size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE("window " + std::to_string(i));
            std::vector<const ui::ViewController*> expected;
            for (const auto& open : closing[i]) expected.push_back(open.screen.get());
            ASSERT_EQ(places[i].told, expected) << "not told what closed, once, the top first";
            places[i].told.clear();
            Names listed;
            for (const auto& open : places[i].order()) listed.emplace_back(open.screen->className());
            ASSERT_EQ(places[i].window->openScreens(), listed);
        }
        // The windows the step acted on are looked at first: while GTK has not drawn their
        // change yet, the others are not rendered for nothing.
        const std::size_t second = moved != at ? moved : (at + 1) % 3;
        const std::array<std::size_t, 3> looked{at, second, 3 - at - second};
        const bool shown = queue->runUntil(
            [&] {
                for (const std::size_t i : looked) {
                    const Place& each = places[i];
                    const auto all = each.order();
                    const auto top = all.empty() ? std::nullopt : std::optional<Open>(all.back());
                    if (!showsTop(*each.window, top)) return false;
                }
                return true;
            },
            kStepBound);
        if (!shown || step == steps) {
            for (std::size_t i = 0; i < places.size(); ++i) {
                writeGtkRender(gtkRender(places[i].window->widget()),
                               "window-sequence-" + std::to_string(seed) + "-" +
                                   std::to_string(step) + "-" + std::to_string(i) + ".png");
            }
        }
        if (!shown) {
            for (std::size_t i = 0; i < places.size(); ++i) {
                const auto all = places[i].order();
                const GtkPick pick = gtkPick(places[i].window->widget(), kCentre);
                ADD_FAILURE() << "window " << i << " should show "
                              << (all.empty() ? std::string("nothing")
                                              : std::string(all.back().screen->className()) +
                                                    ::testing::PrintToString(all.back().colour))
                              << "; GTK draws "
                              << ::testing::PrintToString(
                                     gtkColourAt(places[i].window->widget(), kCentre))
                              << (pick.webView ? ", a click reaching a page" : "")
                              << " (shown " << places[i].shown.size() << ", pushed "
                              << places[i].pushed.size() << ", presented "
                              << places[i].presented.size() << ")";
            }
        }
        ASSERT_TRUE(shown) << "GTK does not show the top screen at the middle of each window";
    }
    for (auto& place : places) place.window.reset();
    gtk_window_destroy(GTK_WINDOW(hostsOwnWindow));
    hostsOwnWindow = nullptr;
}

// Each seed a test of its own, so that they run side by side.
TEST_F(WindowSequenceE2e, EveryStepOfTheFirstSequenceShowsListsAndTellsWhatItShould) {
    runSequence(1, 500);
}
TEST_F(WindowSequenceE2e, EveryStepOfTheSecondSequenceShowsListsAndTellsWhatItShould) {
    runSequence(2, 500);
}
TEST_F(WindowSequenceE2e, EveryStepOfTheThirdSequenceShowsListsAndTellsWhatItShould) {
    runSequence(3, 500);
}

// A host lets go of its window when told of the first close, whichever way the screen closed:
// it hears of no other, nothing of the window runs after (the sanitizers see to it), and the
// process goes on, its main queue too.
TEST_F(WindowSequenceE2e, AHostMayLetGoOfItsWindowWhenToldOfAClose) {
    using Screen = std::shared_ptr<ui::ViewController>;
    struct Row {
        const char* name;
        std::function<void(HostWindow&, const Screen&)> close;
        bool pushedTwice = false;
    };
    const std::vector<Row> rows{
        {"closeTopScreen", [](HostWindow& w, const Screen&) { w.closeTopScreen(); }},
        {"a tap on the close cross",
         [](HostWindow& w, const Screen& s) {
             const ui::Rect cross = dynamic_cast<MinimalViewFrameViewControllerLibrary&>(*s)
                                        .vFrame()
                                        ->closeButton()
                                        ->frameInWindow();
             w.tapAt({cross.minX() + cross.width() / 2, cross.minY() + cross.height() / 2});
         }},
        {"the page's closeActivity",
         [](HostWindow&, const Screen& s) {
             webViewIn(*s->view())->evaluateJavaScript(minimalCall("closeActivity", "{}"));
         }},
        {"back to the start with two pushed screens",
         [](HostWindow&, const Screen& s) { pageCloses(*s); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int told = 0;
        std::optional<HostWindow> window;
        auto s = settings();
        s.onScreenClosed = [&](const HostWindow::ClosedScreen&) {
            ++told;
            window.reset();
        };
        window.emplace(s);
        Screen screen = minimalScreen(*window, kFirstPage);
        if (row.pushedTwice) {
            const auto navigation = window->viewController()->navigationController();
            navigation->pushViewController(minimalScreen(*window, kSecondPage), false);
            navigation->pushViewController(screen, false);
        } else {
            window->show(screen);
        }
        ASSERT_TRUE(awaitPage(*window, *screen, kFirstPage)) << "the page never showed";
        row.close(*window, screen);
        ASSERT_TRUE(queue->runUntil([&] { return !window; }, kStepBound)) << "never told";
        EXPECT_EQ(told, 1);
        bool ran = false;
        queue->post([&] { ran = true; });
        EXPECT_TRUE(queue->runUntil([&] { return ran; }, kStepBound));
        EXPECT_EQ(told, 1);
    }
}

// A page closes itself back to the start while a full-screen screen is presented over it: the
// host hears of it at once, and a page it shows then is in the window, and shows once the
// presentation goes.
TEST_F(WindowSequenceE2e, AScreenShownAfterACloseUnderAFullScreenPresentationShows) {
    Names told;
    auto s = settings();
    s.onScreenClosed = [&](const HostWindow::ClosedScreen& closed) {
        told.push_back(closed.className);
    };
    HostWindow window(s);
    const auto navigation = window.viewController()->navigationController();
    const auto first = minimalScreen(window, kFirstPage);
    ASSERT_TRUE(window.show(first));
    ASSERT_TRUE(awaitPage(window, *first, kFirstPage)) << "the first page never showed";
    const Colour grey{90, 90, 90};
    const auto cover =
        std::make_shared<SolidScreen>(window.viewController()->environmentPtr(), "Cover", grey);
    ASSERT_TRUE(navigation->present(cover, false));
    ASSERT_TRUE(awaitGtk(window, kCentre, [&](const Colour& shown, const GtkPick& pick) {
        return nearColour(shown, grey) && !pick.webView;
    })) << "the presentation does not cover the page";

    pageCloses(*first);
    EXPECT_EQ(told, Names{"MinimalViewFrameViewControllerLibrary"});
    EXPECT_EQ(navigation->topViewController(), window.viewController());
    const auto second = minimalScreen(window, kSecondPage);
    EXPECT_TRUE(window.show(second));
    EXPECT_EQ(window.openScreens(), (Names{"MinimalViewFrameViewControllerLibrary", "Cover"}));

    cover->dismiss(true);
    EXPECT_TRUE(awaitPage(window, *second, kSecondPage)) << "the page shown meanwhile is gone";
    writeGtkRender(last, "window-shown-after-a-close-under-a-presentation.png");
    EXPECT_EQ(told, (Names{"MinimalViewFrameViewControllerLibrary", "Cover"}));
    EXPECT_EQ(window.openScreens(), Names{"MinimalViewFrameViewControllerLibrary"});
}

}  // namespace
}  // namespace tarvo::e2e
