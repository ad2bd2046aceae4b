// The classic frame's screen in a host controller inside a navigation controller, on a headless
// page, the manual timers and the test's keyboard: what it builds, how it answers the page,
// the chrome's taps and the keyboard, and that nothing reaches it once it is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../platform/ui/ScreenFixture.hpp"
#include "BridgeWorld.hpp"
#include "FrameDoubles.hpp"
#include "LineForms.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/headless/ManualTimerScheduler.hpp"
#include "platform/ui/NavigationController.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::viewframe {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using platform::JsValue;
using platform::KeyboardEvent;
using Lines = std::vector<std::string>;
using Screen = ViewFrameViewControllerLibrary;

const std::string kConfiguration =
    R"({"url":"https://apps.example.test/","topBar":{"backgroundColor":"RGBA(0.1, 0.4, 0.8, 1.0)/#1a66cc","textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff","titleText":"Mi app"}})";

struct FrameScreenTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    std::shared_ptr<platform::headless::ManualTimerScheduler> timers =
        std::make_shared<platform::headless::ManualTimerScheduler>();
    std::shared_ptr<platform::headless::HeadlessWebView> page;
    std::shared_ptr<ui::ScreenEnvironment> env = [this] {
        auto e = ui::testing::environmentFor(ui::testing::phoneWithNotch());
        e->staticFilesOrigin = "https://static.example.test";
        e->timers = timers;
        e->makeWebView = [this] {
            page = std::make_shared<platform::headless::HeadlessWebView>(queue);
            return page;
        };
        return e;
    }();
    ui::testing::NavigationHostWindow shown{env};
    ui::Window& window = shown.window;
    std::shared_ptr<ui::ViewController>& host = shown.host;
    std::shared_ptr<ui::NavigationController>& navigation = shown.navigation;

    // As the host facade builds a screen and places it.
    std::weak_ptr<Screen> open(const std::string& configuration = kConfiguration,
                               const std::shared_ptr<ui::ViewController>& uiVC = nullptr) {
        const auto hostController = uiVC ? uiVC : host;
        auto screen = std::make_shared<Screen>(*createEmptyNSEncoder(), env);
        screen->customInit(configuration, "xxx", hostController, false);
        hostController->view()->addSubview(screen->view());
        window.layoutIfNeeded();
        return screen;
    }
    // The page answers every history question with `entries`; a tick is due now.
    void tick(double entries) {
        page->setResponder([entries](const std::string& script) {
            return platform::headless::HeadlessWebView::Outcome{
                script == "window.history.length;" ? JsValue::number(entries) : JsValue::null(),
                std::nullopt};
        });
        timers->advance(500ms);
        queue.runUntilIdle();
    }
    bool goBackShown(Screen& screen) const {
        return !screen.vFrame()->goBackButton()->hidden && screen.vFrame()->emptyButton()->hidden;
    }
    // The log lines from `marker` on.
    Lines linesFrom(const std::string& marker) const {
        const Lines all = log->lines();
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const std::string& l) { return l.starts_with(marker); });
        return Lines(it, all.end());
    }
};

TEST_F(FrameScreenTest, CustomInitBuildsTheChromeAndBridgeShowsGoBackAndStartsTheTimer) {
    auto screen = open().lock();
    ASSERT_TRUE(screen);
    Lines markers;
    for (const auto& line : log->lines()) {
        for (const char* marker :
             {"#### customInit", "#### ViewFrame init", "#### IOS switchGoBackButton"}) {
            if (line.starts_with(marker)) markers.push_back(line.substr(0, line.find(", <")));
        }
    }
    const std::string self = screen->description();
    EXPECT_EQ(markers, (Lines{
                           "#### customInit ViewFrameViewController reference 1...",
                           "#### customInit ViewFrameViewController reference 2...",
                           "#### ViewFrame init castedUIViewController " + self,
                           "#### customInit ViewFrameViewController reference, payload is not "
                           "null or empty " + self,
                           "#### IOS switchGoBackButton",
                           "#### customInit ViewFrameViewController, reference " + self,
                       }));
    EXPECT_TRUE(log->contains("reference 1..., " + host->description()));
    EXPECT_EQ(screen->payload(), kConfiguration);
    EXPECT_EQ(screen->uiViewController(), host);
    EXPECT_EQ(screen->vFrame()->uiViewController(), screen);  // the screen hosts the chrome
    EXPECT_EQ(screen->webView()->superview(), screen->view().get());
    EXPECT_EQ(page->loadedUrls(), Lines{"https://apps.example.test/"});
    EXPECT_EQ(page->scriptMessageHandlerNames(),
              (Lines{"_tarvoBridge_", "appLoadFinish", "switchGoBackButton"}));
    EXPECT_TRUE(goBackShown(*screen));
    EXPECT_TRUE(screen->timer().isLooping());
    EXPECT_EQ(env->keyboard->observerCount(), 2U);
    EXPECT_EQ(screen->scrollY(), 0.0);
}

TEST_F(FrameScreenTest, BeforeLoadingTheTimerFollowsTheHistoryAndGoBackWalksIt) {
    auto screen = open().lock();
    tick(1.0);
    EXPECT_FALSE(goBackShown(*screen));
    tick(2.0);
    EXPECT_TRUE(goBackShown(*screen));

    // A tap before the page has loaded walks the history; after, the page's own go-back runs.
    screen->vFrame()->goBackButton()->tap();
    EXPECT_EQ(page->evaluatedScripts().back(), "window.history.go(-1);");
    EXPECT_TRUE(log->contains("#### ViewFrameViewController backAction"));
    page->postMessage("appLoadFinish", JsValue::string("app-1"));
    queue.runUntilIdle();
    screen->viewFrameGoBackAction();
    EXPECT_EQ(page->evaluatedScripts().back(), "goBackAction()");
}

TEST_F(FrameScreenTest, AppLoadFinishHidesGoBackAndStopsTheTimerBeforeTheBridgeHears) {
    auto screen = open().lock();
    timers->advance(0ms);  // a history question is waiting
    log.log().clear();
    page->postMessage("appLoadFinish", JsValue::string("app-1"));
    queue.runUntilIdle();
    const Lines lines = linesFrom("#### ViewFrameViewController appLoadFinish");
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
              (Lines{"#### ViewFrameViewController appLoadFinish", "#### IOS switchGoBackButton",
                     "#### JavascriptInjector appLoadFinish app-1"}));
    EXPECT_FALSE(screen->timer().isLooping());
    // The late answer to the tick before the stop does not bring the button back.
    page->answer({JsValue::number(3.0), std::nullopt});
    queue.runUntilIdle();
    EXPECT_FALSE(goBackShown(*screen));
    EXPECT_EQ(timers->activeTimers(), 0U);
}

TEST_F(FrameScreenTest, MessagesAreDispatchedByTheirExactNames) {
    auto screen = open().lock();
    struct Case {
        std::string name;
        JsValue body;
        bool shown;  // the go-back button afterwards; it starts shown
    };
    const std::vector<Case> cases = {
        {"switchGoBackButton", JsValue::string("false"), false},
        {"switchGoBackButton", JsValue::string("TRUE"), true},
        {"switchGoBackButton", JsValue::string("1"), false},
        {"switchGoBackButton", JsValue::boolean(true), true},
        {"switchGoBackButton", JsValue::string("yes"), false},
        {"switchGoBackButton", JsValue::string("tRuE"), true},
        {"switchGoBackButton", JsValue::string(""), false},
        {"SwitchGoBackButton", JsValue::string("true"), false},  // ignored
        {"APPLOADFINISH", JsValue::string("app-1"), false},      // ignored
        {"_TarvoBridge_", JsValue::string("{}"), false},         // ignored
    };
    for (const auto& c : cases) {
        log.log().clear();
        screen->didReceiveScriptMessage({c.name, c.body});
        EXPECT_EQ(goBackShown(*screen), c.shown) << c.name << " " << c.body.text();
        if (c.name == "switchGoBackButton") {
            EXPECT_EQ(log->lines(), (Lines{"#### ViewFrameViewController switchGoBackButton",
                                           "#### IOS switchGoBackButton"}));
        } else {
            EXPECT_EQ(log->lines(), Lines{}) << c.name;
        }
    }
    EXPECT_TRUE(screen->timer().isLooping());  // no ignored name reached appLoadFinish
}

TEST_F(FrameScreenTest, ThePagesCallLineHidesItsParameters) {
    testing::onFreshBus([&] {
        auto screen = open().lock();
        log.log().clear();
        page->postMessage("_tarvoBridge_",
                          JsValue::string(R"({"identifierFunction":"f1","operationName":"getToken",)"
                                          R"("operationParameters":"secret-value"})"));
        page->postMessage("_tarvoBridge_",
                          JsValue::string(R"({"identifierFunction":"f2","operationName":"GET_STATE",)"
                                          R"("operationParameters":"plain-key"})"));
        queue.runUntilIdle();
        for (const auto& line : log->lines()) EXPECT_EQ(line.find("secret-value"), std::string::npos);
        EXPECT_TRUE(log->contains("#### ViewFrameViewController jsToNative {\"identifierFunction\":"
                                  "\"f1\",\"operationName\":\"getToken\""));
        EXPECT_TRUE(
            log->contains("#### ViewFrameViewController jsToNative " +
                          std::string(R"({"identifierFunction":"f2","operationName":"GET_STATE",)"
                                      R"("operationParameters":")") +
                          testing::hidden("plain-key") + "\"}"));
    });
}

TEST_F(FrameScreenTest, OnlyThePagesMainFrameReachesTheBus) {
    testing::onFreshBus([&] {
        std::vector<std::string> asked;
        const auto answer = testing::BridgeWorld::answering(std::string("tok"));
        bus::Bus::bus().subscribe("getToken", [&, answer](const bus::RequestMessage& request) {
            asked.push_back(std::string(request.id()));
            return answer(request);
        });
        open();
        auto call = [&](const std::string& id, std::optional<platform::MessageSender> sender = {}) {
            const auto envelope = JsValue::string(R"({"identifierFunction":")" + id +
                                                  R"(","operationName":"getToken","operationParameters":""})");
            sender ? page->postMessage("_tarvoBridge_", envelope, *sender)
                   : page->postMessage("_tarvoBridge_", envelope);
            queue.runUntilIdle();
        };
        call("frame", platform::MessageSender{false, "https://evil.example"});
        call("other", platform::MessageSender{true, "null"});
        page->navigate("https://evil.example/");
        call("navigated");
        page->navigate("https://apps.example.test/next");
        call("page");
        EXPECT_EQ(asked, Lines{"page"});
        const auto& scripts = page->evaluatedScripts();
        EXPECT_EQ(std::count_if(scripts.begin(), scripts.end(),
                                [](const std::string& s) {
                                    return s.starts_with("executeReturnOperationSuccess(");
                                }),
                  1);
        EXPECT_TRUE(log->contains("WebView: dropped a script message to "));
    });
}

// The page posts a call and goes on to its next page before the main loop hands the call to the
// screen. The call is the first document's: its answer, arriving while the next one shows, is
// dropped with its line and never runs there; the next document's own call is answered in it.
TEST_F(FrameScreenTest, AnAnswerIsForTheDocumentThatPostedTheCallNotTheOneShown) {
    testing::onFreshBus([&] {
        std::vector<foundation::rx::Single<bus::ResponseMessage>::Emitter> held;
        bus::Bus::bus().subscribe("slowTopic", testing::BridgeWorld::holding(held));
        open();
        testing::PlayedPage played(*page, queue, "");
        const std::string call =
            R"({"identifierFunction":"op-1","operationName":"slowTopic","operationParameters":""})";
        const std::uint64_t first = played.postLeft("_tarvoBridge_", call);
        page->navigate("https://apps.example.test/next");
        queue.runUntilIdle();
        const std::uint64_t second = played.post("_tarvoBridge_", call);
        ASSERT_EQ(held.size(), 2U);

        held[0].onSuccess(bus::ResponseMessage("op-1", "for the first"));
        queue.runUntilIdle();
        EXPECT_TRUE(log->contains("Bridge: dropped the answer to request op-1 of document " +
                                  std::to_string(first) + ": the page now shows document " +
                                  std::to_string(second)));
        held[1].onSuccess(bus::ResponseMessage("op-1", "for the second"));
        const std::string_view answer = "executeReturnOperationSuccess";
        // The first document's answer went to it, which had gone.
        EXPECT_EQ(played.refusedBy(first, answer),
                  Lines{"executeReturnOperationSuccess('op-1', 'for the first')"});
        EXPECT_EQ(played.heardBy(second, answer),
                  Lines{"executeReturnOperationSuccess('op-1', 'for the second')"});
    });
}

TEST_F(FrameScreenTest, ClosePopsToTheRootOnlyWithANavigationController) {
    auto screen = open().lock();
    log.log().clear();
    screen->vFrame()->closeButton()->tap();
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_FALSE(screen->timer().isLooping());
    EXPECT_EQ(log->lines().back(),
              "####  ViewFrameViewController viewFrameCloseAction, "
              "navigationController.popToRootViewControllerAnimated executed");
    // The screen still answers: a later switch works; a second close does nothing.
    screen->didReceiveScriptMessage({"switchGoBackButton", JsValue::string("true")});
    EXPECT_TRUE(goBackShown(*screen));
    log.log().clear();
    screen->viewFrameCloseAction();
    EXPECT_EQ(log->lines(), Lines{"#### the screen is closed already: its close does nothing"});

    // A host outside any navigation controller: nothing popped, nothing reported.
    auto alone = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    auto other = open(kConfiguration, alone).lock();
    log.log().clear();
    other->viewFrameCloseAction();
    EXPECT_FALSE(other->timer().isLooping());
    EXPECT_EQ(log->lines(), (Lines{"####  ViewFrameViewController viewFrameCloseAction, "
                                   "navigationController.popToRootViewControllerAnimated "
                                   "executed"}));
}

TEST_F(FrameScreenTest, TheKeyboardRestoresTheScrollItFoundWhenItShowed) {
    auto screen = open().lock();
    log.log().clear();
    page->setScrollOffset({5.0, 250.0});
    env->keyboard->post(KeyboardEvent::WillShow);
    page->setScrollOffset({5.0, 300.0});
    env->keyboard->post(KeyboardEvent::WillShow);  // the second show wins
    EXPECT_EQ(screen->scrollY(), 300.0);
    page->setScrollOffset({5.0, 120.0});
    env->keyboard->post(KeyboardEvent::WillHide);
    EXPECT_EQ(page->scrollOffset(), (platform::ScrollOffset{5.0, 300.0}));
    page->setScrollOffset({5.0, 0.0});
    env->keyboard->post(KeyboardEvent::WillHide);
    EXPECT_EQ(page->scrollOffset(), (platform::ScrollOffset{5.0, 0.0}));
    EXPECT_EQ(log->lines(),
              (Lines{"--------keyboardWillShow--------", "scroll content=250.0==5.0",
                     "--------keyboardWillShow--------", "scroll content=300.0==5.0",
                     "------keyboardWillHide----------3", "scroll content=120.0==5.0",
                     "------keyboardWillHide----------3", "scroll content=0.0==5.0"}));
}

TEST_F(FrameScreenTest, AnEmptyConfigurationLeavesAScreenThatOnlyLogs) {
    auto screen = open("").lock();
    EXPECT_TRUE(log->contains("#### payload is null or empty"));
    EXPECT_TRUE(log->contains("#### vFrame is null"));
    EXPECT_EQ(timers->activeTimers(), 0U);
    EXPECT_TRUE(page->loadedUrls().empty());
    EXPECT_EQ(testing::failureOf([&] { screen->vFrame(); }),
              "UninitializedPropertyAccessException: lateinit property vFrame has not been "
              "initialized");
    log.log().clear();
    screen->didReceiveScriptMessage({"switchGoBackButton", JsValue::string("true")});
    screen->didReceiveScriptMessage({"appLoadFinish", JsValue::string("app-1")});
    screen->viewFrameGoBackAction();
    EXPECT_EQ(log->lines(), (Lines{"#### vFrame is null", "#### vFrame is null",
                                   "#### ViewFrameViewController backAction",
                                   "#### vFrame is null"}));
    screen->viewFrameCloseAction();  // still pops: it needs no chrome
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

// A screen always has a way out: with no page to show and no static-files origin for the error
// page, or a configuration that cannot be read, the bar and its close button are laid out and
// the page's handlers registered; nothing is loaded, and one line says why.
TEST_F(FrameScreenTest, WithNoPageAndNoErrorPageTheBarAndItsCloseButtonStillShow) {
    env->staticFilesOrigin = "";
    struct Case {
        std::string configuration;
        std::string png;
    };
    for (const auto& c : std::vector<Case>{
             {R"({"topBar":{"backgroundColor":"RGBA(0.1, 0.4, 0.8, 1.0)/#1a66cc",)"
              R"("textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff","titleText":"Sin pagina"}})",
              "classic_frame_no_page_no_origin"},
             {"not a configuration", "classic_frame_unreadable_configuration"},
         }) {
        SCOPED_TRACE(c.configuration);
        log.log().clear();
        ui::testing::NavigationHostWindow place{env};
        auto screen = std::make_shared<Screen>(*createEmptyNSEncoder(), env);
        screen->customInit(c.configuration, "xxx", place.host, false);
        place.host->view()->addSubview(screen->view());
        place.window.layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(place.window, c.png).empty());

        const auto& close = *screen->vFrame()->closeButton();
        EXPECT_FALSE(close.hidden);
        EXPECT_NE(close.superview(), nullptr);
        EXPECT_GT(close.frame.size.width, 0.0);
        EXPECT_NE(screen->vFrame()->topBar()->superview(), nullptr);
        EXPECT_TRUE(page->loadedUrls().empty());
        EXPECT_EQ(page->scriptMessageHandlerNames().size(), 3U);
        EXPECT_TRUE(log->contains("no staticFilesOrigin setting, so no error page either"));
        const Lines lines = log->lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "null"), 0);
        // The way out works: close pops the host.
        screen->vFrame()->closeButton()->tap();
        EXPECT_EQ(place.navigation->viewControllers().size(), 1U);
    }
}

TEST_F(FrameScreenTest, NothingReachesAScreenThatIsGone) {
    testing::onFreshBus([&] {
        bus::Bus::bus().subscribe("SET_ID_OPEN_APPLICATION",
                                  testing::BridgeWorld::answering(std::string("")));
        std::weak_ptr<Screen> weak = open();
        host.reset();  // from now on only the navigation controller holds the host
        page->postMessage("appLoadFinish", JsValue::string("app-1"));
        queue.runUntilIdle();
        const auto kept = page;
        const auto scriptsBefore = kept->evaluatedScripts().size();

        weak.lock()->viewFrameCloseAction();  // pops the host, whose hierarchy held the screen
        ASSERT_TRUE(weak.expired());
        EXPECT_EQ(env->keyboard->observerCount(), 0U);
        EXPECT_EQ(timers->activeTimers(), 0U);
        EXPECT_TRUE(kept->scriptMessageHandlerNames().empty());
        env->keyboard->post(KeyboardEvent::WillShow);
        EXPECT_FALSE(kept->postMessage("switchGoBackButton", JsValue::string("true")));
        std::size_t answers = 0;
        try {
            answers = bus::Bus::bus()
                          .publish("MICROAPP_EVENTS",
                                   bus::RequestMessage(
                                       "e1", testing::BridgeWorld::eventHeaders("xxx", "ping"), "{}"))
                          .value()
                          ->size();
        } catch (const foundation::Failure&) {
            // nobody serves the topic any more
        }
        EXPECT_EQ(answers, 0U);
        queue.runUntilIdle();
        EXPECT_EQ(kept->evaluatedScripts().size(), scriptsBefore);
    });
}

TEST(FrameScreenClass, IsKnownByNameButNotCreatableByIt) {
    ui::ScreenRegistry registry;
    ViewFrameViewControllerLibrary::registerClass(registry);
    EXPECT_TRUE(registry.isRegistered("ViewFrameViewControllerLibrary"));
    EXPECT_FALSE(registry.isCreatable("ViewFrameViewControllerLibrary"));
    auto screen = std::make_shared<Screen>(*createEmptyNSEncoder(),
                                           std::make_shared<ui::ScreenEnvironment>());
    EXPECT_EQ(screen->className(), "ViewFrameViewControllerLibrary");
    EXPECT_EQ(testing::failureOf([&] { screen->payload(); }),
              "UninitializedPropertyAccessException: lateinit property payload has not been "
              "initialized");
}

}  // namespace
}  // namespace tarvo::viewframe
