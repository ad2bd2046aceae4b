// A frame screen closes once, in both frames: once it has closed and the host has opened another
// screen in its place (as a host does when told of the close), the closed screen's close run
// again, whichever way, leaves the host's screen open and gives the host no second close to hear.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../../platform/ui/ScreenFixture.hpp"
#include "../../viewframe/BridgeWorld.hpp"
#include "../configuration/MinimalWorld.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/WindowScreens.hpp"
#include "sdktarvo/viewframe/view/ViewFrameViewControllerLibraryKt.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"

namespace tarvo::minimalviewframe {
namespace {

namespace ui = platform::ui;
using Classic = viewframe::ViewFrameViewControllerLibrary;
using Minimal = MinimalViewFrameViewControllerLibrary;
// The window's own record of its screens, as the host window keeps it.
using Place = ui::WindowScreens;
using Names = std::vector<std::string>;

const std::string kFrameConfiguration =
    R"j({"url":"https://apps.example.test/","topBar":{"backgroundColor":"RGBA(0.0, 0.0, 0.0, 1.0)",)j"
    R"j("textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)"}})j";

enum class Frame { classic, minimal, minimalWithoutBar };

// The ways a frame screen's close runs: a person's tap on the bar's close cross, the cross's
// action run through performAction, and the page's "closeActivity" (a message that comes late
// reaches the screen this way too).
enum class Close { tap, action, closeActivity };

// Where the host opens the screen it opens in the closed one's place: on its controller's view
// (as the window's show() and the facade's screens), or pushed over it (as showScreen).
enum class Opens { onTheHostView, pushed };

void runClose(ui::ViewController& screen, Close how) {
    auto* const classic = dynamic_cast<Classic*>(&screen);
    switch (how) {
        case Close::tap: {
            const viewframe::ViewFrame& chrome =
                classic ? *classic->vFrame() : *dynamic_cast<Minimal&>(screen).vFrame();
            chrome.closeButton()->tap();
            return;
        }
        case Close::action:
            screen.performAction(classic ? "viewFrameCloseAction:" : "minimalCloseAction:",
                                 *screen.view());
            return;
        case Close::closeActivity:
            dynamic_cast<Minimal&>(screen).didReceiveScriptMessage(
                {"minimal", platform::JsValue::string(testing::MinimalWorld::envelope(
                                "closeActivity", "{}", "close-1"))});
            return;
    }
}

// The screen a host opens in a closed one's place.
struct NextScreen final : ui::ViewController {
    using ViewController::ViewController;
    std::string_view className() const override { return "NextScreen"; }
};

Names namesOf(const Place& place) {
    Names names;
    for (const auto& screen : place.openScreens()) names.emplace_back(screen->className());
    return names;
}

struct ScreenCloseOnceTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<ui::ScreenEnvironment> env = [this] {
        auto e = ui::testing::environmentFor(ui::testing::phoneWithNotch());
        e->makeWebView = [this] {
            return std::make_shared<platform::headless::HeadlessWebView>(*queue);
        };
        return e;
    }();

    // As the facade builds a frame's screen and shows it on the host controller.
    std::shared_ptr<ui::ViewController> open(Frame frame, Place& place) {
        std::shared_ptr<ui::ViewController> screen;
        if (frame == Frame::classic) {
            auto classic = std::make_shared<Classic>(*viewframe::createEmptyNSEncoder(), env);
            classic->customInit(kFrameConfiguration, "xxx", place.host(), false);
            screen = classic;
        } else {
            auto minimal = std::make_shared<Minimal>(*viewframe::createEmptyNSEncoder(), env);
            minimal->customInit(kFrameConfiguration, place.host(), frame == Frame::minimalWithoutBar,
                                std::nullopt);
            screen = minimal;
        }
        place.show(screen);
        place.window().layoutIfNeeded();
        return screen;
    }
};

TEST_F(ScreenCloseOnceTest, AClosedScreensCloseRunAgainLeavesTheScreenOpenedInItsPlace) {
    struct Row {
        const char* name;
        Frame frame;
        Close first;
        Close again;
    };
    const std::vector<Row> rows{
        {"classic, tapped twice", Frame::classic, Close::tap, Close::tap},
        {"classic, tapped, then its action", Frame::classic, Close::tap, Close::action},
        {"minimal, tapped twice", Frame::minimal, Close::tap, Close::tap},
        {"minimal, tapped, then its action", Frame::minimal, Close::tap, Close::action},
        {"minimal, closeActivity, then tapped", Frame::minimal, Close::closeActivity, Close::tap},
        {"minimal, tapped, then a late closeActivity", Frame::minimal, Close::tap,
         Close::closeActivity},
        {"minimal, closeActivity twice", Frame::minimal, Close::closeActivity,
         Close::closeActivity},
        {"minimal without bar, closeActivity, then the action", Frame::minimalWithoutBar,
         Close::closeActivity, Close::action},
        {"minimal without bar, the action, then a late closeActivity", Frame::minimalWithoutBar,
         Close::action, Close::closeActivity},
    };
    for (const Row& row : rows) {
        for (const Opens opens : {Opens::onTheHostView, Opens::pushed}) {
            viewframe::testing::onFreshBus([&] {
                SCOPED_TRACE(std::string(row.name) + (opens == Opens::pushed
                                                          ? ", the next one pushed"
                                                          : ", the next one shown"));
                Names told;
                Place place{env, [&](const Place::Closed& closed) {
                                told.push_back(closed.className);
                            }};
                const auto screen = open(row.frame, place);
                runClose(*screen, row.first);
                ASSERT_EQ(namesOf(place), Names{});
                ASSERT_EQ(told, Names{std::string(screen->className())});

                // Told of the close, the host opens another screen where the first one was.
                const auto next = std::make_shared<NextScreen>(*ui::Coder::empty(), env);
                if (opens == Opens::pushed) {
                    place.navigation()->pushViewController(next, false);
                } else {
                    place.show(next);
                }
                const auto stack = place.navigation()->viewControllers();

                // The closed screen's close again: the host's screen stays, so the host has no
                // close to hear.
                runClose(*screen, row.again);
                EXPECT_EQ(namesOf(place), Names{"NextScreen"});
                EXPECT_EQ(told.size(), 1u);
                EXPECT_TRUE(place.navigation()->viewControllers() == stack);

                // Nor can the host show it again later: its page is let go of, or its cross dead.
                EXPECT_FALSE(place.show(screen));
                EXPECT_EQ(namesOf(place), Names{"NextScreen"});
                EXPECT_TRUE(log->contains("it cannot be shown again"));
            });
        }
    }
}

}  // namespace
}  // namespace tarvo::minimalviewframe
