// What hosts and pages do to screens, in seeded random sequences over three windows (one in a
// host's own GTK tree), checked after every step against a plain record of what each window
// should hold: GTK's render and hit-testing at the middle show the top screen, the window lists
// its screens as the record does, and tells each screen that closed once, the top first. The
// steps show, push and present native screens and pages (with their bar and without, in both
// frames), from any screen, covered or not; close them from the host, by the page's own close
// and by a click on the close cross as GTK delivers it; have pages ask for tools and dialogs;
// move screens between windows, a tool showing or not; show closed screens again, from their
// close handler too (a page that closed itself is refused); and let go of a window (remade at
// once), from its close handler too. The record says what the host is promised: a frame
// screen's own close closes it however it is held (presented: its presenter dismisses it with
// what it presents; pushed, or on the host controller with its bar: back to the start; on the
// host controller without it: it leaves), a tool opens over the page in the window that shows
// it now (a page shown nowhere opens none), and a screen shown again from its close handler is
// open in one window, once. Then the closes a host may let go of its window from, and a close
// back to the start under a full-screen presentation. The PNGs are GTK's renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cstdint>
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
using Screen = std::shared_ptr<ui::ViewController>;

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

MinimalViewFrameViewControllerLibrary& minimalFrame(ui::ViewController& page) {
    return dynamic_cast<MinimalViewFrameViewControllerLibrary&>(page);
}

// A call of the page to its minimal frame, as its bridge hands it over; `args` is the JSON
// text of the arguments, escaped for a JSON string.
void pageCalls(ui::ViewController& page, const std::string& functionName, const std::string& args) {
    minimalFrame(page).didReceiveScriptMessage(
        {"minimal",
         platform::JsValue::string(R"({"functionName":")" + functionName + R"(","args":")" + args +
                                   R"(","operationId":"op-1"})")});
}

// The page's own close, as its bridge call reaches the frame.
void pageCloses(ui::ViewController& page) {
    pageCalls(page, "closeActivity", "{}");
}

// What a screen of the sequence is: a native screen of one colour, a page of the minimal frame
// with its bar or without, a page of the classic frame (with its bar), or a tool or dialog a
// page asked for.
enum class Kind { solid, page, barePage, classicPage, tool };

bool isPage(Kind kind) {
    return kind == Kind::page || kind == Kind::barePage || kind == Kind::classicPage;
}
bool isMinimal(Kind kind) {
    return kind == Kind::page || kind == Kind::barePage;
}
bool hasCross(Kind kind) {
    return kind == Kind::page || kind == Kind::classicPage;
}

// The tools a page may ask for, and the screens that answer.
struct Tool {
    const char* operation;
    const char* screen;
};
constexpr std::array<Tool, 3> kTools{{{"scanCode", "QRScannerController"},
                                      {"getProfilePicture", "GalleryAndCameraController"},
                                      {"getResourceImage", "ResourceImageController"}}};

class WindowSequenceE2e : public WindowStackFixture {
  protected:
    // A screen as the record has it: the colour it shows at the middle (none for a tool), and
    // what it is.
    struct Open {
        Screen screen;
        Colour colour;
        Kind kind = Kind::solid;
    };
    // A screen presented, by whom (the navigation controller, or the screen that presents for
    // itself), and when: later presentations lie above earlier ones.
    struct Presented {
        Open open;
        const ui::ViewController* by = nullptr;
        std::uint64_t order = 0;
    };

    // A window and what it should hold: the screens shown on its host controller's view and
    // those pushed over it, each list bottom first, those presented, and what it told closed.
    struct Place {
        std::unique_ptr<HostWindow> window;
        std::vector<Open> shown, pushed;
        std::vector<Presented> presented;
        std::vector<const ui::ViewController*> told;

        std::shared_ptr<ui::NavigationController> navigation() const {
            return window->viewController()->navigationController();
        }
        // Every screen, in the order the window draws them, bottom first: those on the host
        // controller's view, those pushed, then the presentations from these and from the
        // navigation controller in the order they came, each followed by what it presents.
        std::vector<Open> order() const {
            std::vector<Open> all = shown;
            all.insert(all.end(), pushed.begin(), pushed.end());
            std::vector<const ui::ViewController*> layer{navigation().get()};
            for (const auto& open : all) layer.push_back(open.screen.get());
            addPresentedOver(layer, all);
            return all;
        }
        void addPresentedOver(const std::vector<const ui::ViewController*>& layer,
                              std::vector<Open>& all) const {
            std::vector<const Presented*> over;
            for (const auto& each : presented) {
                if (std::find(layer.begin(), layer.end(), each.by) != layer.end()) {
                    over.push_back(&each);
                }
            }
            std::sort(over.begin(), over.end(),
                      [](const auto* a, const auto* b) { return a->order < b->order; });
            for (const auto* each : over) {
                all.push_back(each->open);
                addPresentedOver({each->open.screen.get()}, all);
            }
        }
        bool holds(const ui::ViewController* screen) const {
            const auto all = order();
            return std::any_of(all.begin(), all.end(),
                               [&](const Open& open) { return open.screen.get() == screen; });
        }
        bool isPushed(const ui::ViewController* screen) const {
            return std::any_of(pushed.begin(), pushed.end(),
                               [&](const Open& open) { return open.screen.get() == screen; });
        }
        bool isPresented(const ui::ViewController* screen) const {
            return std::any_of(presented.begin(), presented.end(), [&](const Presented& each) {
                return each.open.screen.get() == screen;
            });
        }
        // How `screen` is held, for a failure's trace.
        std::string heldAs(const ui::ViewController* screen) const {
            if (isPresented(screen)) return "presented";
            return isPushed(screen) ? "pushed" : "shown";
        }
        // The controller that presents for `screen`: a pushed screen's navigation controller,
        // else the screen itself.
        const ui::ViewController* container(const ui::ViewController* screen) const {
            return isPushed(screen) ? navigation().get() : screen;
        }
        bool presents(const ui::ViewController* container) const {
            return std::any_of(presented.begin(), presented.end(),
                               [&](const Presented& each) { return each.by == container; });
        }
        // Takes what `by` presents out of the record, with what that presents in turn.
        std::vector<Presented> takePresentedBy(const ui::ViewController* by) {
            std::vector<Presented> taken;
            for (auto it = presented.begin(); it != presented.end();) {
                if (it->by == by) {
                    taken.push_back(std::move(*it));
                    it = presented.erase(it);
                } else {
                    ++it;
                }
            }
            for (std::size_t i = 0; i < taken.size(); ++i) {
                auto more = takePresentedBy(taken[i].open.screen.get());
                taken.insert(taken.end(), more.begin(), more.end());
            }
            return taken;
        }
        // Takes `screen` out of the record wherever it is, with what it presents.
        void remove(const ui::ViewController* screen) {
            takePresentedBy(screen);
            const auto same = [&](const Open& open) { return open.screen.get() == screen; };
            std::erase_if(shown, same);
            std::erase_if(pushed, same);
            std::erase_if(presented, [&](const Presented& each) { return same(each.open); });
        }
        // Back to the start: the screens shown and pushed close, what the shown ones present
        // with them; what the navigation controller presents stays.
        void backToStart() {
            for (const auto& open : shown) takePresentedBy(open.screen.get());
            shown.clear();
            pushed.clear();
        }
        void clear() {
            shown.clear();
            pushed.clear();
            presented.clear();
        }
    };

    // What a close handler does besides noting the close, once a step: shows the closed
    // screen again in window `into`, or lets go of its own window `into` and makes another.
    struct Plan {
        enum class What { nothing, showAgain, letGo } what = What::nothing;
        const ui::ViewController* screen = nullptr;
        std::size_t into = 0;
        bool done = false;
    };

    void makeWindow(std::size_t i) {
        auto s = settings();
        s.onScreenClosed = [this, i](const HostWindow::ClosedScreen& closed) {
            toldClosed(i, closed);
        };
        s.ownWindow = i != 2;
        places[i].window = std::make_unique<HostWindow>(s);
        // The third window lies in the host's own tree, under a widget of the host's.
        if (i == 2) gtk_box_append(GTK_BOX(box), places[i].window->widget());
    }

    void letGoOf(std::size_t i) {
        if (i == 2) gtk_box_remove(GTK_BOX(box), places[i].window->widget());
        places[i].window.reset();
    }

    void toldClosed(std::size_t i, const HostWindow::ClosedScreen& closed) {
        places[i].told.push_back(closed.screen.get());
        if (plan.done) return;
        if (plan.what == Plan::What::showAgain && closed.screen.get() == plan.screen) {
            plan.done = true;
            places[plan.into].window->show(closed.screen);
        } else if (plan.what == Plan::What::letGo && i == plan.into) {
            plan.done = true;
            letGoOf(i);
            makeWindow(i);
        }
    }

    // A colour of its own for the `n`th screen, far from white and from the frames' bars.
    static Colour colourOf(int n) {
        return {30 + (37 * n + 60) % 190, 30 + (91 * n + 20) % 190, 30 + (53 * n + 140) % 190};
    }

    // Whether GTK shows the top of `all` (none: nothing) at the middle of `window`, a click
    // there reaching it. A tool or dialog draws something of its own there, not the screen
    // under it. GTK renders the middle pixel alone: the check runs after every step, on every
    // window.
    static bool showsTop(HostWindow& window, const std::vector<Open>& all) {
        const Colour shown = gtkColourAt(window.widget(), kCentre);
        const GtkPick pick = gtkPick(window.widget(), kCentre);
        if (all.empty()) return shown == kWhite && !pick.webView;
        const Open& top = all.back();
        if (isPage(top.kind)) {
            return shown == top.colour && pick.webView == pageWidget(*top.screen);
        }
        if (top.kind == Kind::tool) {
            const Colour under = all.size() > 1 ? all[all.size() - 2].colour : Colour{};
            return !shown.empty() && !nearColour(shown, under) && pick.widget && !pick.webView;
        }
        return nearColour(shown, top.colour) && pick.widget && !pick.webView;
    }

    void TearDown() override {
        for (auto& place : places) place.window.reset();
        if (hostsOwnWindow) gtk_window_destroy(GTK_WINDOW(hostsOwnWindow));
    }

    void runSequence(unsigned seed, int steps);

    std::array<Place, 3> places;
    Plan plan;
    GtkWidget* hostsOwnWindow = nullptr;
    GtkWidget* box = nullptr;
};

// What a step does, and on which window.
enum class Op {
    showNew,
    pushNew,
    pop,
    presentNew,
    dismiss,
    closeTop,
    move,
    pageCloses,
    crossClicked,
    pageAsksForTool,
    pageAsksForDialog,
    showAgain,
    closeTopShownAgain,
    moveShownAgain,
    letGo,
    closeTopLettingGo,
    showSelfClosed,
    count
};

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::solid: return "a native screen";
        case Kind::page: return "a minimal page with its bar";
        case Kind::barePage: return "a minimal page without its bar";
        case Kind::classicPage: return "a classic page";
        case Kind::tool: return "a tool or dialog";
    }
    return "?";
}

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
        case Op::crossClicked: return "a click on the close cross";
        case Op::pageAsksForTool: return "a page asks for a tool";
        case Op::pageAsksForDialog: return "a page shows its dialog";
        case Op::showAgain: return "show a closed screen again";
        case Op::closeTopShownAgain: return "closeTopScreen, the handler showing it again";
        case Op::moveShownAgain: return "a move, the handler showing the screen again";
        case Op::letGo: return "let go of the window and make another";
        case Op::closeTopLettingGo: return "closeTopScreen, the handler letting go of the window";
        case Op::showSelfClosed: return "show a page that closed itself";
        case Op::count: break;
    }
    return "?";
}

void WindowSequenceE2e::runSequence(unsigned seed, int steps) {
    std::mt19937 random(seed);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // The first window starts GTK; the third lies in a box of the host's.
    makeWindow(0);
    makeWindow(1);
    hostsOwnWindow = gtk_window_new();
    box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(box), gtk_label_new("The host's own widgets"));
    makeWindow(2);
    gtk_window_set_child(GTK_WINDOW(hostsOwnWindow), box);
    gtk_window_present(GTK_WINDOW(hostsOwnWindow));

    int made = 0;
    std::uint64_t presentations = 0;
    // The minimal pages in the order they were made, and those their own close let go of: the
    // newest open one answers what pages ask of the frame's tools.
    std::vector<std::weak_ptr<ui::ViewController>> minimals;
    std::vector<const ui::ViewController*> selfClosed;
    const auto closedItself = [&](const ui::ViewController* page) {
        return std::find(selfClosed.begin(), selfClosed.end(), page) != selfClosed.end();
    };
    // Screens closed and shown nowhere: native ones to show again, a page to ask for a tool.
    std::vector<Open> closed;
    std::optional<Open> closedPage;
    // The last page that closed itself (its page's close or its cross), to show again: refused.
    std::optional<Open> selfClosedPage;
    Names toolsSeen;  // the tools and dialogs whose render was written

    const auto whereIs = [&](const ui::ViewController* screen) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (places[i].holds(screen)) return i;
        }
        return std::nullopt;
    };
    // Each page is a web view that takes its time to load: three at most, closed ones too.
    const auto pagesKept = [&] {
        int pages = (closedPage ? 1 : 0) + (selfClosedPage ? 1 : 0);
        for (const auto& place : places) {
            for (const auto& open : place.order()) pages += isPage(open.kind) ? 1 : 0;
        }
        return pages;
    };
    // A new screen: now and then a page, made for a window of the three (mostly the one it
    // goes to), else a native screen.
    const auto newScreen = [&](Place& place, bool pageAllowed) {
        const int n = ++made;
        Open open{nullptr, colourOf(n), Kind::solid};
        if (pageAllowed && pagesKept() < 3 && below(6) == 0) {
            HostWindow& madeFor = below(3) == 0 ? *places[below(3)].window : *place.window;
            switch (below(4)) {
                case 0:
                    open.kind = Kind::classicPage;
                    break;
                case 1:
                    open.kind = Kind::barePage;
                    break;
                default:
                    open.kind = Kind::page;
                    break;
            }
            open.screen = open.kind == Kind::classicPage
                              ? classicScreen(madeFor, open.colour)
                              : minimalScreen(madeFor, open.colour, open.kind == Kind::barePage);
            if (isMinimal(open.kind)) minimals.push_back(open.screen);
        } else {
            open.screen =
                std::make_shared<SolidScreen>(place.window->viewController()->environmentPtr(),
                                              "Solid" + std::to_string(n), open.colour);
        }
        return open;
    };
    // The page that answers what pages ask of the tools: the newest minimal page open.
    const auto answeringPage = [&]() -> Screen {
        for (auto it = minimals.rbegin(); it != minimals.rend(); ++it) {
            auto page = it->lock();
            if (page && !closedItself(page.get())) {
                return page;
            }
        }
        return nullptr;
    };

    for (int step = 1; step <= steps; ++step) {
        // What each window holds that a step may act on.
        struct Glance {
            std::vector<Open> all;
            std::vector<Open> pages;        // the minimal pages, wherever they are held
            std::vector<Open> solidsShown;  // native screens shown that present nothing
        };
        std::array<Glance, 3> glances;
        for (std::size_t i = 0; i < places.size(); ++i) {
            glances[i].all = places[i].order();
            for (const auto& open : glances[i].all) {
                if (isMinimal(open.kind)) glances[i].pages.push_back(open);
            }
            for (const auto& open : places[i].shown) {
                if (open.kind == Kind::solid && !places[i].presents(open.screen.get())) {
                    glances[i].solidsShown.push_back(open);
                }
            }
        }
        const Screen asking = answeringPage();
        const bool askingNowhere = asking && closedPage && closedPage->screen == asking;
        const auto canAct = [&](Op op, std::size_t i) {
            const Place& place = places[i];
            const Glance& glance = glances[i];
            const auto& all = glance.all;
            // Crowded windows close more than they open.
            if (all.size() >= 6 &&
                (op == Op::showNew || op == Op::pushNew || op == Op::presentNew ||
                 op == Op::showAgain || op == Op::pageAsksForTool || op == Op::pageAsksForDialog)) {
                return false;
            }
            switch (op) {
                case Op::pop: return !place.pushed.empty();
                case Op::dismiss: return !place.presented.empty();
                case Op::closeTopLettingGo: return !all.empty();
                case Op::closeTopShownAgain: return !all.empty() && all.back().kind == Kind::solid;
                case Op::move: return !place.shown.empty();
                case Op::moveShownAgain: return !glance.solidsShown.empty();
                case Op::pageCloses:
                case Op::pageAsksForDialog: return !glance.pages.empty();
                case Op::crossClicked: return !all.empty() && hasCross(all.back().kind);
                case Op::pageAsksForTool:
                    return askingNowhere || (!all.empty() && all.back().screen == asking);
                case Op::showAgain: return !closed.empty();
                case Op::showSelfClosed: return selfClosedPage.has_value();
                default: return true;
            }
        };
        // A step acts on a window where it can; the steps of pages, which are fewer than
        // native screens, are drawn three times as often.
        Op op;
        std::size_t at = 0;
        for (;;) {
            const std::size_t drawn = below(static_cast<std::size_t>(Op::count) + 8);
            op = drawn < static_cast<std::size_t>(Op::count)
                     ? static_cast<Op>(drawn)
                     : static_cast<Op>(static_cast<std::size_t>(Op::pageCloses) + drawn % 4);
            // Letting go of a window costs its pages: seldom.
            if ((op == Op::letGo || op == Op::closeTopLettingGo) && below(4) != 0) continue;
            std::vector<std::size_t> able;
            for (std::size_t i = 0; i < places.size(); ++i) {
                if (canAct(op, i)) able.push_back(i);
            }
            if (able.empty()) continue;
            at = able[below(able.size())];
            break;
        }
        Place& place = places[at];
        const auto nav = place.navigation();
        const auto& all = glances[at].all;
        const auto& pages = glances[at].pages;
        const auto& solidsShown = glances[at].solidsShown;
        const bool askingOnTop = asking && !all.empty() && all.back().screen == asking;
        const std::string what = "seed " + std::to_string(seed) + ", step " + std::to_string(step) +
                                 ": " + nameOf(op) + " in window " + std::to_string(at);
        SCOPED_TRACE(what);

        std::array<std::vector<Open>, 3> before;
        for (std::size_t i = 0; i < places.size(); ++i) before[i] = places[i].order();
        // What a window should have told when the record alone does not say it.
        std::array<std::optional<std::vector<const ui::ViewController*>>, 3> toldInstead;
        std::size_t moved = at;             // where a move took the screen
        std::optional<std::size_t> toolIn;  // where a tool a page asked for should open
        std::string toolName;
        const ui::ViewController* wandering = nullptr;  // shown again from a move's handler
        std::string detail;                             // what the step acted on
        plan = {};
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
                place.pushed.pop_back();
                break;
            case Op::presentNew: {
                // From the navigation controller or any screen of the window, covered or not:
                // refused where the presenting controller presents already.
                const std::size_t from = below(all.size() + 1);
                const Screen presenter = from == all.size() ? nav : all[from].screen;
                const auto* container = place.container(presenter.get());
                const bool free = !place.presents(container);
                Open open = newScreen(place, free);
                if (open.kind == Kind::solid || below(2) == 0) {
                    open.screen->modalPresentationStyle =
                        below(2) == 0 ? ui::ModalPresentationStyle::FullScreen
                                      : ui::ModalPresentationStyle::OverCurrentContext;
                }
                ASSERT_EQ(presenter->present(open.screen, true), free);
                if (free) place.presented.push_back({open, container, ++presentations});
                break;
            }
            case Op::dismiss: {
                // Mostly what is presented, else the navigation controller or a screen: what it
                // presents goes, else itself when presented.
                Screen from = place.presented[below(place.presented.size())].open.screen;
                if (below(3) == 0) {
                    const std::size_t which = below(all.size() + 1);
                    from = which == all.size() ? nav : all[which].screen;
                }
                if (place.presents(from.get())) {
                    place.takePresentedBy(from.get());
                } else if (place.isPresented(from.get())) {
                    place.remove(from.get());
                }
                from->dismiss(true);
                break;
            }
            case Op::closeTop:
                ASSERT_EQ(place.window->closeTopScreen(), !all.empty());
                if (!all.empty()) place.remove(all.back().screen.get());
                break;
            case Op::move: {
                const std::size_t to = moved = (at + 1 + below(2)) % 3;
                // Often a page, a tool it asked for showing or not.
                std::vector<Open> candidates;
                for (const auto& each : place.shown) {
                    if (isPage(each.kind)) candidates.push_back(each);
                }
                if (candidates.empty() || below(2) == 0) candidates = place.shown;
                const Open open = candidates[below(candidates.size())];
                ASSERT_TRUE(places[to].window->show(open.screen));
                // What it presents goes with it.
                auto presented = place.takePresentedBy(open.screen.get());
                std::erase_if(place.shown, [&](const Open& o) { return o.screen == open.screen; });
                places[to].shown.push_back(open);
                places[to].presented.insert(places[to].presented.end(), presented.begin(),
                                            presented.end());
                break;
            }
            case Op::pageCloses: {
                // Presented: its presenter dismisses it. Pushed, or shown with its bar: back to
                // the start in the window that shows it. Shown without its bar: it leaves.
                const Open page = pages[below(pages.size())];
                detail = std::string(nameOf(page.kind)) + ", " + place.heldAs(page.screen.get());
                if (place.isPresented(page.screen.get()) ||
                    (page.kind == Kind::barePage && !place.isPushed(page.screen.get()))) {
                    place.remove(page.screen.get());
                } else {
                    place.backToStart();
                }
                selfClosed.push_back(page.screen.get());
                selfClosedPage = page;
                pageCloses(*page.screen);
                break;
            }
            case Op::crossClicked: {
                // The cross of the page on top, clicked as GTK delivers a person's click.
                const Open page = all.back();
                detail = std::string(nameOf(page.kind)) + ", " + place.heldAs(page.screen.get());
                if (place.isPresented(page.screen.get())) {
                    place.remove(page.screen.get());
                } else {
                    place.backToStart();
                }
                if (isMinimal(page.kind)) selfClosed.push_back(page.screen.get());
                selfClosedPage = page;
                ASSERT_TRUE(gtkClick(place.window->widget(), closeCrossOf(*page.screen)))
                    << "nothing takes a click on the close cross";
                break;
            }
            case Op::pageAsksForTool: {
                // The newest page asks: the tool opens over it where it shows, none when it
                // shows nowhere.
                const Tool& tool = kTools[below(kTools.size())];
                if (askingOnTop) {
                    toolIn = at;
                    toolName = tool.screen;
                }
                detail = std::string(tool.operation) + " from a page " +
                         (askingOnTop ? place.heldAs(asking.get()) + " on top" : "shown nowhere");
                pageCalls(*asking, "executeViewFunctionality",
                          std::string(R"({\"typeOperation\":\")") + tool.operation + R"(\"})");
                // Asked once from nowhere, the page goes: the pages open answer the next asks.
                if (!askingOnTop) closedPage.reset();
                break;
            }
            case Op::pageAsksForDialog: {
                // The no-internet dialog, presented by the page where it is held.
                const Open page = pages[below(pages.size())];
                const auto* container = place.container(page.screen.get());
                const Screen presenter = container == nav.get() ? Screen(nav) : page.screen;
                const bool free = !place.presents(container);
                minimalFrame(*page.screen).showAlertView();
                const Screen dialog = presenter->presentedViewController();
                if (free) {
                    ASSERT_NE(dialog, nullptr) << "the dialog was not presented";
                    place.presented.push_back(
                        {{dialog, {}, Kind::tool}, container, ++presentations});
                }
                break;
            }
            case Op::showAgain: {
                const std::size_t which = below(closed.size());
                const Open open = closed[which];
                closed.erase(closed.begin() + static_cast<std::ptrdiff_t>(which));
                ASSERT_TRUE(place.window->show(open.screen));
                place.shown.push_back(open);
                break;
            }
            case Op::closeTopShownAgain: {
                // The handler shows the closed screen again, here or in another window.
                const Open top = all.back();
                moved = below(3);
                plan = {Plan::What::showAgain, top.screen.get(), moved};
                ASSERT_TRUE(place.window->closeTopScreen());
                place.remove(top.screen.get());
                places[moved].shown.push_back(top);
                toldInstead[at] = std::vector<const ui::ViewController*>{top.screen.get()};
                break;
            }
            case Op::moveShownAgain: {
                // The screen's former window, told of the move, shows it again: in itself, in
                // the window it moves to or in a third. It ends up open in one of them, once.
                const std::size_t to = moved = (at + 1 + below(2)) % 3;
                const Open open = solidsShown[below(solidsShown.size())];
                plan = {Plan::What::showAgain, open.screen.get(), below(3)};
                places[to].window->show(open.screen);
                std::erase_if(place.shown, [&](const Open& o) { return o.screen == open.screen; });
                wandering = open.screen.get();
                std::vector<std::size_t> listing;
                for (std::size_t i = 0; i < places.size(); ++i) {
                    for (const auto& name : places[i].window->openScreens()) {
                        if (name == open.screen->className()) listing.push_back(i);
                    }
                }
                ASSERT_EQ(listing.size(), 1u)
                    << "the screen is not open once, in one window (shown again in window "
                    << plan.into << ", listed by windows " << ::testing::PrintToString(listing)
                    << ")";
                places[listing[0]].shown.push_back(open);
                break;
            }
            case Op::letGo:
                letGoOf(at);
                makeWindow(at);
                place.clear();
                toldInstead[at] = std::vector<const ui::ViewController*>{};
                break;
            case Op::closeTopLettingGo:
                plan = {Plan::What::letGo, nullptr, at};
                place.window->closeTopScreen();
                ASSERT_TRUE(plan.done) << "the window never told the close";
                place.clear();
                toldInstead[at] = std::vector<const ui::ViewController*>{all.back().screen.get()};
                break;
            case Op::showSelfClosed:
                // Refused in any window, which stays as it was; now and then tried once more.
                detail = nameOf(selfClosedPage->kind);
                EXPECT_FALSE(place.window->show(selfClosedPage->screen))
                    << "a page that closed itself was shown again";
                if (below(2) == 0) selfClosedPage.reset();
                break;
            case Op::count: break;
        }
        SCOPED_TRACE(detail);

        // Each window lists what the record has (a tool asked for comes in its own time).
        const auto listedByRecord = [&](std::size_t i) {
            Names listed;
            for (const auto& open : places[i].order())
                listed.emplace_back(open.screen->className());
            if (toolIn == i) listed.push_back(toolName);
            return listed;
        };
        const bool listing = queue->runUntil(
            [&] {
                for (std::size_t i = 0; i < places.size(); ++i) {
                    if (places[i].window->openScreens() != listedByRecord(i)) return false;
                }
                return true;
            },
            kStepBound);
        for (std::size_t i = 0; i < places.size() && !listing; ++i) {
            SCOPED_TRACE("window " + std::to_string(i));
            EXPECT_EQ(places[i].window->openScreens(), listedByRecord(i));
        }
        ASSERT_TRUE(listing) << "a window does not list what it should";
        if (toolIn) {
            // The tool is presented over the page, by whichever controller of its window.
            Place& shows = places[*toolIn];
            std::vector<Screen> presenters{shows.navigation()};
            for (const auto& open : shows.order()) presenters.push_back(open.screen);
            Screen tool;
            for (const auto& presenter : presenters) {
                const auto presented = presenter->presentedViewController();
                if (presented && !shows.holds(presented.get())) {
                    shows.presented.push_back(
                        {{presented, {}, Kind::tool}, presenter.get(), ++presentations});
                    tool = presented;
                    break;
                }
            }
            ASSERT_NE(tool, nullptr) << "no controller of the window presents the tool";
        }

        for (std::size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE("window " + std::to_string(i));
            std::vector<const ui::ViewController*> expected;
            if (toldInstead[i]) {
                expected = *toldInstead[i];
            } else {
                // What was open and is not, the top first.
                for (auto open = before[i].rbegin(); open != before[i].rend(); ++open) {
                    if (!places[i].holds(open->screen.get()))
                        expected.push_back(open->screen.get());
                }
            }
            if (wandering) {
                // Told of the move, once or more: nothing else.
                EXPECT_TRUE(std::all_of(places[i].told.begin(), places[i].told.end(),
                                        [&](const auto* told) { return told == wandering; }));
                if (i == at) {
                    EXPECT_FALSE(places[i].told.empty()) << "the move was never told";
                }
            } else {
                ASSERT_EQ(places[i].told, expected) << "not told what closed, once, the top first";
            }
            places[i].told.clear();
        }

        // The screens closed and shown nowhere, to show again: native ones that hold nothing
        // and are held by nothing, and the last page that did not close itself.
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (toldInstead[i] && op != Op::closeTopShownAgain) continue;  // a window let go
            for (const auto& open : before[i]) {
                const auto* screen = open.screen.get();
                if (whereIs(screen)) continue;
                if (open.kind == Kind::solid && !screen->presentedViewController() &&
                    !screen->presentingViewController() && !screen->parentViewController()) {
                    closed.push_back(open);
                    if (closed.size() > 4) closed.erase(closed.begin());
                } else if (isMinimal(open.kind) && !closedItself(screen)) {
                    closedPage = open;
                }
            }
        }
        if (closedPage &&
            (whereIs(closedPage->screen.get()) || closedItself(closedPage->screen.get()))) {
            closedPage.reset();
        }

        // The windows the step acted on are looked at first: while GTK has not drawn their
        // change yet, the others are not rendered for nothing.
        const std::size_t second = moved != at ? moved : (at + 1) % 3;
        const std::array<std::size_t, 3> looked{at, second, 3 - at - second};
        const bool shown = queue->runUntil(
            [&] {
                for (const std::size_t i : looked) {
                    if (!showsTop(*places[i].window, places[i].order())) return false;
                }
                return true;
            },
            kStepBound);
        // The first time each tool or dialog shows on top, a person may look at it too.
        const auto top = places[at].order();
        if (shown && !top.empty() && top.back().kind == Kind::tool) {
            const std::string name(top.back().screen->className());
            if (std::find(toolsSeen.begin(), toolsSeen.end(), name) == toolsSeen.end()) {
                toolsSeen.push_back(name);
                writeGtkRender(gtkRender(places[at].window->widget()),
                               "window-sequence-" + std::to_string(seed) + "-" + name + ".png");
            }
        }
        if (!shown || step == steps) {
            for (std::size_t i = 0; i < places.size(); ++i) {
                writeGtkRender(gtkRender(places[i].window->widget()),
                               "window-sequence-" + std::to_string(seed) + "-" +
                                   std::to_string(step) + "-" + std::to_string(i) + ".png");
            }
        }
        if (!shown) {
            for (std::size_t i = 0; i < places.size(); ++i) {
                const auto each = places[i].order();
                const GtkPick pick = gtkPick(places[i].window->widget(), kCentre);
                ADD_FAILURE() << "window " << i << " should show "
                              << (each.empty() ? std::string("nothing")
                                               : std::string(each.back().screen->className()) +
                                                     ::testing::PrintToString(each.back().colour))
                              << "; GTK draws "
                              << ::testing::PrintToString(
                                     gtkColourAt(places[i].window->widget(), kCentre))
                              << (pick.webView ? ", a click reaching a page" : "") << " (shown "
                              << places[i].shown.size() << ", pushed " << places[i].pushed.size()
                              << ", presented " << places[i].presented.size() << ")";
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
         [](HostWindow& w, const Screen& s) { w.tapAt(closeCrossOf(*s)); }},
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
