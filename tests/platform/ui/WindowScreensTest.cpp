// The window's record of its screens: what is open, in the order it is painted, whatever covers
// what, and each close told once, the top first, to a host that may let go of the window.

#include "platform/ui/WindowScreens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScreenFixture.hpp"

namespace tarvo::platform::ui {
namespace {

using Names = std::vector<std::string>;

class Named final : public ViewController {
  public:
    Named(const std::shared_ptr<ScreenEnvironment>& env, std::string name)
        : ViewController(*Coder::empty(), env), name_(std::move(name)) {}
    std::string_view className() const override { return name_; }

  private:
    std::string name_;
};

struct WindowScreensTest : ::testing::Test {
    std::shared_ptr<ScreenEnvironment> env = testing::environmentFor(testing::classicPhone());
    Names told;

    std::unique_ptr<WindowScreens> makeWindow(Names& into) {
        return std::make_unique<WindowScreens>(
            env, [&into](const WindowScreens::Closed& closed) { into.push_back(closed.className); });
    }
    std::shared_ptr<ViewController> screen(const std::string& name) {
        return std::make_shared<Named>(env, name);
    }
    static Names open(const WindowScreens& window) {
        Names names;
        for (const auto& s : window.openScreens()) names.emplace_back(s->className());
        return names;
    }
};

// A screen shown on the host controller's view while a pushed one covers it is open, and
// closes with it when a close goes back to the start.
TEST_F(WindowScreensTest, ScreensShownUnderAPushedOneAreOpenAndToldWhenTheyClose) {
    const auto window = makeWindow(told);
    const auto navigation = window->navigation();
    navigation->pushViewController(screen("P"), false);
    ASSERT_TRUE(window->show(screen("N")));
    EXPECT_EQ(open(*window), (Names{"N", "P"}));

    navigation->popToRootViewController(true);
    EXPECT_EQ(told, (Names{"P", "N"}));
    EXPECT_TRUE(open(*window).empty());
    EXPECT_EQ(window->host()->navigationController(), navigation);
}

// A screen that moves to another window while covered closes in the first one at the move,
// and only there.
TEST_F(WindowScreensTest, AScreenMovedAwayWhileCoveredIsToldClosedAtTheMove) {
    Names toldByOther;
    const auto first = makeWindow(told);
    const auto other = makeWindow(toldByOther);
    const auto moving = screen("N");
    ASSERT_TRUE(first->show(moving));
    first->navigation()->pushViewController(screen("P"), false);
    ASSERT_TRUE(other->show(moving));
    EXPECT_EQ(told, Names{"N"});
    EXPECT_EQ(open(*first), Names{"P"});
    EXPECT_EQ(open(*other), Names{"N"});

    ASSERT_TRUE(first->closeTopScreen());
    EXPECT_EQ(told, (Names{"N", "P"}));
    EXPECT_TRUE(toldByOther.empty());
}

// A close back to the start under a full-screen presentation brings the host controller back
// at once: a screen shown then is open, and stays when the presentation goes.
TEST_F(WindowScreensTest, BackToTheStartUnderAPresentationIsCompleteAtOnce) {
    const auto window = makeWindow(told);
    const auto navigation = window->navigation();
    ASSERT_TRUE(window->show(screen("A")));
    ASSERT_TRUE(navigation->present(screen("F"), false));
    navigation->popToRootViewController(true);
    EXPECT_EQ(told, Names{"A"});
    EXPECT_EQ(navigation->topViewController(), window->host());

    const auto shownAfter = screen("B");
    EXPECT_TRUE(window->show(shownAfter));
    EXPECT_EQ(open(*window), (Names{"B", "F"}));
    navigation->dismiss(false);
    EXPECT_EQ(told, (Names{"A", "F"}));
    EXPECT_EQ(open(*window), Names{"B"});
    EXPECT_TRUE(window->host()->hasAppeared());
}

// The open screens are in the order the window paints them: what a covered screen presents
// lies over everything, and is where the window's layers put it.
TEST_F(WindowScreensTest, TheOpenScreensAreInPaintOrder) {
    const auto window = makeWindow(told);
    const auto shown = screen("A");
    ASSERT_TRUE(window->show(shown));
    ASSERT_TRUE(window->show(screen("B")));
    const auto dialog = screen("D");
    ASSERT_TRUE(shown->present(dialog, false));
    const auto pushed = screen("P");
    window->navigation()->pushViewController(pushed, false);
    EXPECT_EQ(open(*window), (Names{"A", "B", "P", "D"}));
    EXPECT_EQ(window->window().layers().back(), dialog->view());
    EXPECT_FALSE(window->show(shown));
    EXPECT_FALSE(window->show(pushed));
    EXPECT_FALSE(window->show(dialog));

    for (const Names& after : {Names{"A", "B", "P"}, Names{"A", "B"}, Names{"A"}, Names{}}) {
        ASSERT_TRUE(window->closeTopScreen());
        EXPECT_EQ(open(*window), after);
    }
    EXPECT_EQ(told, (Names{"D", "P", "B", "A"}));
    EXPECT_FALSE(window->closeTopScreen());
}

// A host may let go of the window when told of a close, whichever way the screen closed:
// nothing of the window runs after (the sanitizers see to it), and the host heard once.
TEST_F(WindowScreensTest, AHostMayLetGoOfTheWindowWhenToldOfAClose) {
    struct Row {
        const char* name;
        std::function<void(WindowScreens&)> open;
        std::function<void(WindowScreens&)> close;
    };
    const auto pushTwo = [this](WindowScreens& w) {
        w.navigation()->pushViewController(screen("P1"), false);
        w.navigation()->pushViewController(screen("P2"), false);
    };
    const std::vector<Row> rows{
        {"closeTopScreen of a shown screen", [this](auto& w) { w.show(screen("A")); },
         [](auto& w) { w.closeTopScreen(); }},
        {"closeTopScreen of a presented screen",
         [this](auto& w) { w.navigation()->present(screen("A"), false); },
         [](auto& w) { w.closeTopScreen(); }},
        {"a screen's own removal", [this](auto& w) { w.show(screen("A")); },
         [](auto& w) { w.openScreens().back()->view()->removeFromSuperview(); }},
        {"back to the start with two pushed screens", pushTwo,
         [](auto& w) { w.navigation()->popToRootViewController(true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Names heard;
        std::optional<WindowScreens> window;
        window.emplace(env, [&](const WindowScreens::Closed& closed) {
            heard.push_back(closed.className);
            window.reset();
        });
        row.open(*window);
        const auto navigation = window->navigation();  // as the closing screen holds it
        row.close(*window);
        EXPECT_FALSE(window.has_value());
        EXPECT_EQ(heard.size(), 1u);
    }
}

// A close handler may show the screen that closed again while its move to another window is
// under way, in whichever window: the screen is then in that window alone, once, with one
// parent, and that window's closeTopScreen closes it.
TEST_F(WindowScreensTest, AScreenShownAgainFromItsCloseHandlerIsOpenOnceInOneWindow) {
    struct Row {
        const char* name;
        std::size_t again;  // the window the handler shows it in
    };
    for (const Row& row : {Row{"its former window", 0}, Row{"the window it moved to", 1},
                           Row{"a third window", 2}}) {
        SCOPED_TRACE(row.name);
        const auto moving = screen("N");
        std::vector<std::unique_ptr<WindowScreens>> windows;
        bool shownAgain = false;
        for (std::size_t i = 0; i < 3; ++i) {
            windows.push_back(std::make_unique<WindowScreens>(
                env, [&, i](const WindowScreens::Closed& closed) {
                    if (i != 0 || closed.screen != moving || shownAgain) return;
                    shownAgain = true;
                    windows[row.again]->show(moving);
                }));
        }
        ASSERT_TRUE(windows[0]->show(moving));
        EXPECT_EQ(windows[1]->show(moving), row.again == 1);
        ASSERT_TRUE(shownAgain);

        for (std::size_t i = 0; i < windows.size(); ++i) {
            SCOPED_TRACE("window " + std::to_string(i));
            const auto& held = windows[i]->host()->view()->subviews();
            const bool holds = i == row.again;
            EXPECT_EQ(std::count(held.begin(), held.end(), moving->view()), holds ? 1 : 0);
            EXPECT_EQ(open(*windows[i]), holds ? Names{"N"} : Names{});
        }
        EXPECT_EQ(moving->view()->superview(), windows[row.again]->host()->view().get());
        ASSERT_TRUE(windows[row.again]->closeTopScreen());
        for (const auto& window : windows) EXPECT_TRUE(open(*window).empty());
        EXPECT_EQ(moving->view()->superview(), nullptr);
    }
}

}  // namespace
}  // namespace tarvo::platform::ui
