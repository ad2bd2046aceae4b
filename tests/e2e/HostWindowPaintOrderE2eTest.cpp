// Pages and native screens in one window, in every order, as GTK itself draws and hit-tests
// them: what was shown last is on top and takes the clicks, whether it is a page or native
// views, on the host controller's view, in a pushed screen or in a presented one, in a window
// of its own and in a host's widget tree. The library's capture draws the same. The PNGs are
// GTK's renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WindowStackFixture.hpp"
#include "platform/ui/NavigationController.hpp"
#include "toolscreens/AlertViewController.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;

// The colour of the native screens.
const Colour kNative{0x34, 0x5c, 0xc8};
// Above the middle, clear of a native screen that covers the lower part of the window only.
constexpr ui::Point kUpper{187, 150};

enum class Kind {
    FirstPage,
    SecondPage,
    Native,       // native views over the whole window
    LowerNative,  // native views over the lower part only, kCentre included
    Alert,        // the no-internet dialog's card over a dimmed surround
};

// Where a screen goes: shown on the host controller's view, into the view of a screen pushed
// or presented for the purpose (one a row, made when first needed), or itself pushed or
// presented over what is there.
enum class Where { Shown, InPushed, InPresented, Pushed, Presented };

struct Step {
    Kind kind;
    Where where = Where::Shown;
};

// What should be on top at a point: the screen opened at `step` of the row, and at a dialog,
// its card or its surround (the page of `step - 1` dimmed).
struct Probe {
    ui::Point point;
    std::size_t step;
};

struct Order {
    const char* name;
    std::vector<Step> steps;
    std::vector<Probe> probes;
};

const std::vector<Order>& orders() {
    static const std::vector<Order> table{
        {"page-then-native", {{Kind::FirstPage}, {Kind::Native}}, {{kCentre, 1}}},
        {"native-then-page", {{Kind::Native}, {Kind::FirstPage}}, {{kCentre, 1}}},
        {"page-native-page",
         {{Kind::FirstPage}, {Kind::Native}, {Kind::SecondPage}},
         {{kCentre, 2}}},
        {"native-page-native",
         {{Kind::Native}, {Kind::FirstPage}, {Kind::Native}},
         {{kCentre, 2}}},
        {"page-partly-covered",
         {{Kind::FirstPage}, {Kind::LowerNative}},
         {{kCentre, 1}, {kUpper, 0}}},
        {"page-then-dialog", {{Kind::FirstPage}, {Kind::Alert}}, {{kCentre, 1}, {kAboveCard, 1}}},
        {"native-pushed-over-page",
         {{Kind::FirstPage}, {Kind::Native, Where::Pushed}},
         {{kCentre, 1}}},
        {"native-presented-over-page",
         {{Kind::FirstPage}, {Kind::Native, Where::Presented}},
         {{kCentre, 1}}},
        {"pushed-page-then-native",
         {{Kind::FirstPage, Where::InPushed}, {Kind::Native, Where::InPushed}},
         {{kCentre, 1}}},
        {"pushed-native-then-page",
         {{Kind::Native, Where::InPushed}, {Kind::FirstPage, Where::InPushed}},
         {{kCentre, 1}}},
        {"presented-page-then-native",
         {{Kind::FirstPage, Where::InPresented}, {Kind::LowerNative, Where::InPresented}},
         {{kCentre, 1}, {kUpper, 0}}},
        {"presented-native-page-native",
         {{Kind::Native, Where::InPresented},
          {Kind::SecondPage, Where::InPresented},
          {Kind::Native, Where::InPresented}},
         {{kCentre, 2}}},
    };
    return table;
}

class HostWindowPaintOrderE2e : public WindowStackFixture {
  protected:
    // Opens `order`'s screens in `window`; answers them, in the order of the steps.
    std::vector<std::shared_ptr<ui::ViewController>> open(HostWindow& window, const Order& order) {
        std::vector<std::shared_ptr<ui::ViewController>> screens;
        std::shared_ptr<ui::ViewController> container;
        const auto navigation = window.viewController()->navigationController();
        for (const Step& step : order.steps) {
            auto screen = make(window, step.kind);
            screens.push_back(screen);
            switch (step.where) {
                case Where::Shown:
                    EXPECT_TRUE(window.show(screen));
                    break;
                case Where::InPushed:
                case Where::InPresented:
                    if (!container) {
                        container = plainScreen(window);
                        if (step.where == Where::InPushed) {
                            navigation->pushViewController(container, false);
                        } else {
                            EXPECT_TRUE(navigation->present(container, false));
                        }
                    }
                    container->view()->addSubview(screen->view());
                    break;
                case Where::Pushed:
                    navigation->pushViewController(screen, false);
                    break;
                case Where::Presented:
                    EXPECT_TRUE(navigation->present(screen, false));
                    break;
            }
        }
        return screens;
    }

    std::shared_ptr<ui::ViewController> make(HostWindow& window, Kind kind) {
        switch (kind) {
            case Kind::FirstPage:
                return minimalScreen(window, kFirstPage, true);
            case Kind::SecondPage:
                return minimalScreen(window, kSecondPage, true);
            case Kind::Native:
            case Kind::LowerNative: {
                auto screen = plainScreen(window);
                screen->view()->backgroundColor =
                    ui::Color{kNative[0] / 255.0, kNative[1] / 255.0, kNative[2] / 255.0, 1.0};
                if (kind == Kind::LowerNative) screen->view()->frame = {{0, 300}, {375, 367}};
                return screen;
            }
            case Kind::Alert:
                return std::make_shared<toolscreens::AlertViewController>(
                    *ui::Coder::empty(), window.viewController()->environmentPtr());
        }
        return nullptr;
    }

    std::shared_ptr<ui::ViewController> plainScreen(HostWindow& window) {
        return std::make_shared<ui::ViewController>(*ui::Coder::empty(),
                                                    window.viewController()->environmentPtr());
    }

    // What GTK should show and pick at `probe`: a page's colour and widget, native colour and
    // no page, a dialog's card (no page) or its surround (the page beneath dimmed, no page).
    std::function<bool(const Colour&, const GtkPick&)> expected(
        const Order& order, const std::vector<std::shared_ptr<ui::ViewController>>& screens,
        const Probe& probe) {
        const Kind kind = order.steps[probe.step].kind;
        const auto native = [](const GtkPick& pick) { return pick.widget && !pick.webView; };
        switch (kind) {
            case Kind::FirstPage:
            case Kind::SecondPage: {
                const Colour colour = kind == Kind::FirstPage ? kFirstPage : kSecondPage;
                GtkWidget* page = pageWidget(*screens[probe.step]);
                return [colour, page](const Colour& shown, const GtkPick& pick) {
                    return shown == colour && pick.webView == page;
                };
            }
            case Kind::Native:
            case Kind::LowerNative:
                return [native](const Colour& shown, const GtkPick& pick) {
                    return shown == kNative && native(pick);
                };
            case Kind::Alert:
                if (probe.point.y == kAboveCard.y) {
                    return [native](const Colour& shown, const GtkPick& pick) {
                        return isDimmed(shown, kFirstPage) && native(pick);
                    };
                }
                return [native](const Colour& shown, const GtkPick& pick) {
                    return shown.size() == 3 && shown != kFirstPage && native(pick);
                };
        }
        return {};
    }

    // Opens every order in a window, GTK's own or one in a host's box, and checks what GTK
    // shows and picks at each probe, and that the capture draws the same there.
    void checkOrders(bool embedded) {
        for (const Order& order : orders()) {
            SCOPED_TRACE(order.name);
            auto s = settings();
            s.ownWindow = !embedded;
            HostWindow window(s);
            std::optional<WebViewWindow> hostWindow;
            GtkWidget* box = nullptr;
            if (embedded) {
                box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
                gtk_box_append(GTK_BOX(box), window.widget());
                hostWindow.emplace(box, 375, 667);
            }
            const auto screens = open(window, order);
            for (const Probe& probe : order.probes) {
                EXPECT_TRUE(awaitGtk(window, probe.point, expected(order, screens, probe)))
                    << "at " << probe.point.x << "," << probe.point.y << " GTK shows "
                    << ::testing::PrintToString(colourAt(last, probe.point)) << ", picks "
                    << (gtkPick(window.widget(), probe.point).webView ? "a page" : "no page");
            }
            writeGtkRender(last, std::string("paint-order-") + (embedded ? "embedded-" : "") +
                                     order.name + ".png");
            expectCaptureAsGtk(window, order.probes);
            if (box) gtk_box_remove(GTK_BOX(box), window.widget());
        }
    }

    // The library's capture shows at each probe what GTK draws there.
    void expectCaptureAsGtk(HostWindow& window, const std::vector<Probe>& probes) {
        window.refresh();
        std::optional<ui::Image> shot;
        ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
        // The refresh queued a redraw: GTK has no frame of the window until it has drawn one.
        ASSERT_TRUE(awaitGtk(window, kCentre,
                             [](const Colour& shown, const GtkPick&) { return !shown.empty(); }));
        for (const Probe& probe : probes) {
            EXPECT_TRUE(nearColour(colourAt(last, probe.point), colourAt(*shot, probe.point)))
                << "GTK and the capture differ at " << probe.point.x << "," << probe.point.y
                << ": " << ::testing::PrintToString(colourAt(last, probe.point)) << " vs "
                << ::testing::PrintToString(colourAt(*shot, probe.point));
        }
    }
};

TEST_F(HostWindowPaintOrderE2e, WhatWasShownLastIsOnTopInItsOwnWindow) {
    checkOrders(false);
}

TEST_F(HostWindowPaintOrderE2e, WhatWasShownLastIsOnTopInAHostsTree) {
    checkOrders(true);
}

}  // namespace
}  // namespace tarvo::e2e
