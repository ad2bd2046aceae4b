// The minimal frame's screen in a host controller inside a navigation controller, on a headless
// page, the test's keyboard and network, each test on a bus of its own: what customInit builds,
// how the page's messages, the chrome's buttons, the keyboard and the network are answered,
// the one-time-code field and its topic, and that nothing reaches the screen once it is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../platform/ui/ScreenFixture.hpp"
#include "../../viewframe/BridgeWorld.hpp"
#include "../PageRequestShapes.hpp"
#include "../configuration/MinimalWorld.hpp"
#include "bus/service/Bus.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessPathMonitor.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/NavigationController.hpp"
#include "sdktarvo/viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::minimalviewframe {
namespace {

namespace ui = platform::ui;
using bus::RequestMessage;
using bus::ResponseMessage;
using platform::JsValue;
using platform::KeyboardEvent;
using platform::NetworkPath;
using viewframe::testing::onFreshBus;
using Lines = std::vector<std::string>;
using Screen = MinimalViewFrameViewControllerLibrary;
using testing::hidden;

const std::string kConfiguration =
    R"({"url":"https://apps.example.test/","tokenSession":"tok-secret-123","dataPayment":"pay-9",)"
    R"j("topBar":{"backgroundColor":"RGBA(0.0, 0.0, 0.0, 1.0)","textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)"}})j";

// A message handed to the screen directly, as from the document shown: under a name the page
// has no handler for, which only the screen's own dispatch sees.
void handOver(Screen& screen, std::string name, JsValue body) {
    screen.didReceiveScriptMessage(
        {std::move(name), std::move(body), screen.webView()->webView()->document()});
}

struct MinimalScreenTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<platform::headless::HeadlessNetwork> network =
        std::make_shared<platform::headless::HeadlessNetwork>(queue);
    std::shared_ptr<platform::headless::HeadlessWebView> page;
    std::shared_ptr<ui::ScreenEnvironment> env = [this] {
        auto e = ui::testing::environmentFor(ui::testing::phoneWithNotch());
        e->staticFilesOrigin = "https://static.example.test";
        e->makeWebView = [this] {
            page = std::make_shared<platform::headless::HeadlessWebView>(*queue);
            return page;
        };
        e->makePathMonitor = [this] { return network->makeMonitor(); };
        return e;
    }();
    ui::testing::NavigationHostWindow shown{env};
    ui::Window& window = shown.window;
    std::shared_ptr<ui::ViewController>& host = shown.host;
    std::shared_ptr<ui::NavigationController>& navigation = shown.navigation;

    // As the host facade builds the screen and places it.
    std::shared_ptr<Screen> open(const std::string& configuration = kConfiguration,
                                 std::optional<std::string> path = std::nullopt) {
        auto screen = std::make_shared<Screen>(*viewframe::createEmptyNSEncoder(), env);
        screen->customInit(configuration, host, false, std::move(path));
        host->view()->addSubview(screen->view());
        window.layoutIfNeeded();
        return screen;
    }
    bool goBackShown(Screen& screen) const {
        return !screen.vFrame()->goBackButton()->hidden && screen.vFrame()->emptyButton()->hidden;
    }
    Lines scripts() const { return page->evaluatedScripts(); }
    // The screen's page posts a message as its main frame does, and its web view hands it over
    // on the main loop with the document that posted it.
    void post(Screen& screen, const std::string& name, const JsValue& body) {
        auto& view = dynamic_cast<platform::headless::HeadlessWebView&>(*screen.webView()->webView());
        ASSERT_TRUE(view.postMessage(name, body)) << name;
        queue->runUntilIdle();
    }
    // Publishes as the host does and answers what came back (nothing: empty).
    static std::vector<ResponseMessage> publish(const std::string& id,
                                                std::optional<std::string> parameters) {
        std::vector<ResponseMessage> answers;
        bus::Bus::bus()
            .publishAsync(Screen::kOtpTopic, RequestMessage(id, std::nullopt, std::move(parameters)))
            .subscribe([&](const ResponseMessage& a) { answers.push_back(a); });
        return answers;
    }
};

TEST_F(MinimalScreenTest, CustomInitBuildsChromeAndBridgeWatchesAndSubscribes) {
    onFreshBus([&] {
        auto screen = open();
        Lines markers;
        for (const auto& line : log->lines()) {
            if (line.starts_with("#### customInit") || line.find(":::subscribe ") != std::string::npos) {
                markers.push_back(line.substr(0, line.find(", <")));
            }
        }
        const std::string self = screen->description();
        EXPECT_EQ(markers, (Lines{
                               "#### customInit ViewFrameViewController reference 1...",
                               "#### customInit ViewFrameViewController reference 2...",
                               "NativeOperationsObserver:::subscribe EXECUTE_Minimal_View",
                               "#### customInit ViewFrameViewController reference, payload is "
                               "not null or empty " + self,
                               "SubscriptionObserver:::subscribe OTP_CONFIRMATION_RESPONSE",
                               "#### customInit ViewFrameViewController, reference " + self,
                           }));
        EXPECT_EQ(screen->payload(), kConfiguration);
        EXPECT_EQ(screen->uiViewController(), host);
        EXPECT_FALSE(screen->subscriptionIdOTPResponse().empty());
        EXPECT_FALSE(screen->nativeOperations().subscriptionId().empty());
        // The code field was added when the view loaded, before the chrome laid the page over it.
        const auto& subviews = screen->view()->subviews();
        ASSERT_GE(subviews.size(), 2U);
        EXPECT_EQ(subviews[0], screen->textField());
        EXPECT_EQ(screen->webView()->superview(), screen->view().get());
        EXPECT_EQ(page->scriptMessageHandlerNames(),
                  (Lines{"_tarvoBridge_", "appLoadFinish", "getpaymentServicesConfig", "minimal",
                         "switchGoBackButton"}));
        EXPECT_EQ(env->keyboard->observerCount(), 2U);
        EXPECT_EQ(network->watching(), 1);
        EXPECT_NO_THROW(screen->jsInjector());
    });
}

TEST_F(MinimalScreenTest, AnEmptyConfigurationBuildsNoChromeButStillServesTheCodeTopic) {
    onFreshBus([&] {
        auto screen = std::make_shared<Screen>(*viewframe::createEmptyNSEncoder(), env);
        EXPECT_NO_THROW(screen->customInit("", host, false, std::nullopt));
        EXPECT_TRUE(log->contains("#### payload is null or empty"));
        EXPECT_TRUE(log->contains("#### vFrame is null"));
        EXPECT_FALSE(screen->isViewLoaded());
        EXPECT_ANY_THROW(screen->vFrame());
        EXPECT_FALSE(screen->subscriptionIdOTPResponse().empty());
        // Without a bridge the page cannot be told: the request stays unanswered.
        EXPECT_TRUE(publish("h1", std::string("x")).empty());
        // The root view loads when first used, and with it the watches and the field.
        screen->view();
        EXPECT_EQ(network->watching(), 1);
        EXPECT_EQ(screen->view()->subviews().at(0), screen->textField());
    });
}

TEST_F(MinimalScreenTest, ScriptMessagesGoToTheirBranchesAndFailuresStayInside) {
    onFreshBus([&] {
        auto screen = open(kConfiguration, std::string("/inicio"));
        struct Case {
            std::string name;
            std::string body;
            bool shown;  // the back button afterwards
        };
        const std::vector<Case> switches = {
            {"switchGoBackButton", "TRUE", true}, {"switchGoBackButton", "false", false},
            {"switchGoBackButton", "tRuE", true}, {"switchGoBackButton", "1", false},
            {"switchGoBackButton", "true", true}, {"switchGoBackButton", "", false},
            {"SwitchGoBackButton", "true", false},  // not one of the five: ignored
        };
        for (const auto& c : switches) {
            handOver(*screen, c.name, JsValue::string(c.body));
            EXPECT_EQ(goBackShown(*screen), c.shown) << c.name << " " << c.body;
        }

        log.log().clear();
        handOver(*screen, "otroNombre", JsValue::string("{}"));
        EXPECT_EQ(log->lines(), Lines{"#### userContentController"});

        log.log().clear();
        post(*screen, "minimal",
             JsValue::string(R"({"functionName":"nope","args":"{}","operationId":"1"})"));
        EXPECT_TRUE(log->contains("##### minimal -> La funcion 'nope' no esta soportada"))
            << ::testing::PrintToString(log->lines());
        post(*screen, "_tarvoBridge_", JsValue::string("not json"));
        EXPECT_TRUE(log->contains("##### _tarvoBridge_ -> "));

        // The next message is handled as usual: the start path is given to the page.
        const auto before = scripts().size();
        post(*screen, "appLoadFinish", JsValue::string("app-1"));
        ASSERT_EQ(scripts().size(), before + 1);
        EXPECT_EQ(scripts().back(), R"(redirect({"key":"/inicio"}))");
    });
}

TEST_F(MinimalScreenTest, PaymentConfigurationAnswersThePageAndMasksTheSessionToken) {
    onFreshBus([&] {
        auto screen = open();
        post(*screen, "getpaymentServicesConfig", JsValue::string("op-1"));
        EXPECT_EQ(scripts().back(), R"(executeReturnOperationSuccess('op-1','{"data":"pay-9"}'))");
        EXPECT_FALSE(log->contains("tok-secret-123"));
        EXPECT_TRUE(log->contains("#### getpaymentServicesConfig 1, "));
        // The payment data shows as its length only.
        EXPECT_TRUE(log->contains("#### getpaymentServicesConfig 2, " + hidden("pay-9")));
        EXPECT_FALSE(log->contains("pay-9"));
    });
    onFreshBus([&] {
        // Without dataPayment the reader yields it empty and the bridge answers not found.
        auto screen = open(R"({"url":"https://apps.example.test/"})");
        post(*screen, "getpaymentServicesConfig", JsValue::string("op-2"));
        EXPECT_EQ(scripts().back(),
                  R"(executeReturnOperationFailed('op-2','{"message":"{\\"msg\\":\\"404\\"}"}');)");
    });
}

TEST_F(MinimalScreenTest, BackAsksThePageAndKeyboardHideScrollsToTheTopKeepingX) {
    onFreshBus([&] {
        auto screen = open();
        screen->vFrame()->goBackButton()->hidden = false;
        screen->vFrame()->goBackButton()->tap();
        EXPECT_EQ(scripts().back(), "goBackAction()");
        EXPECT_TRUE(log->contains("#### ViewFrameViewController backAction"));

        page->setScrollOffset({35.0, 410.5});
        env->keyboard->post(KeyboardEvent::WillShow);
        env->keyboard->post(KeyboardEvent::WillHide);
        EXPECT_EQ(page->scrollOffset(), (platform::ScrollOffset{35.0, 0.0}));
        EXPECT_TRUE(log->contains("--------keyboardWillShow--------"));
        EXPECT_TRUE(log->contains("------keyboardWillHide----------2"));
        const Lines lines = log->lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "scroll content=410.5==35.0"), 2);
    });
}

TEST_F(MinimalScreenTest, APathWithoutAnyConnectionShowsTheDialogOnce) {
    onFreshBus([&] {
        auto screen = open();
        struct Case {
            NetworkPath path;
            bool dialog;
        };
        const std::vector<Case> cases = {
            {{true, false, false, "satisfied (wifi)"}, false},
            {{false, true, false, ""}, false},
            {{false, false, true, "satisfied (ethernet)"}, false},  // wired: connected
            {{false, false, false, ""}, true},
            {{false, false, false, ""}, true},  // still shown: not presented a second time
        };
        for (const auto& c : cases) {
            network->push(c.path);
            queue->runUntilIdle();
            EXPECT_EQ(screen->alertViewController()->presentingViewController() != nullptr,
                      c.dialog);
        }
        EXPECT_TRUE(log->contains("Actualizado1!!!" + hidden("satisfied (ethernet)")));
        EXPECT_TRUE(log->contains("Actualizado1!!!--"));
        EXPECT_TRUE(log->contains("cell:false--Wifi:false"));
        EXPECT_TRUE(log->contains("The no-internet dialog is already shown"));
    });
}

TEST_F(MinimalScreenTest, CloseUnsubscribesAndPopsToTheRoot) {
    onFreshBus([&] {
        auto screen = open();
        log.log().clear();
        screen->vFrame()->closeButton()->tap();
        EXPECT_EQ(navigation->viewControllers().size(), 1U);
        const Lines lines = log->lines();
        const auto at = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) - lines.begin();
        };
        const Lines expected = {
            "#### ViewFrameViewController closeAction",
            " ----Se va a hacer unsubscribe de topicos ---",
            "-----------------subscriptionId===" + screen->nativeOperations().subscriptionId(),
            "SubscriptionObserver:::unsubscribe EXECUTE_Minimal_View",
            "SubscriptionObserver:::unsubscribe OTP_CONFIRMATION_RESPONSE",
            // The host's hash is the library's own number: the line shows it.
            std::to_string(host->hash()),
            "------------validacion  del controller----------",
            "####  ViewFrameViewController buttonDidTap, "
            "navigationController.popToRootViewControllerAnimated executed",
        };
        for (std::size_t i = 1; i < expected.size(); ++i) {
            EXPECT_LT(at(expected[i - 1]), at(expected[i])) << expected[i];
        }
        // On top is the host (the screen is a view inside it), so the screen is not named.
        EXPECT_FALSE(log->contains("------------si es el controller----------"));
        EXPECT_THROW(publish("h1", std::string("x")), foundation::Failure);
        EXPECT_THROW(bus::Bus::bus().publishAsync("EXECUTE_Minimal_View", RequestMessage("11")),
                     foundation::Failure);

        // A second close does nothing: the screen closed once.
        log.log().clear();
        screen->minimalCloseAction();
        EXPECT_EQ(log->lines(), Lines{"#### the screen is closed already: its close does nothing"});
    });
}

TEST_F(MinimalScreenTest, CloseWithoutNavigationOrWindowStillFinishes) {
    onFreshBus([&] {
        // The host is in no navigation stack and no window: nothing to pop, nothing to show.
        auto loneHost = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
        auto screen = std::make_shared<Screen>(*viewframe::createEmptyNSEncoder(), env);
        screen->customInit(kConfiguration, loneHost, false, std::nullopt);
        log.log().clear();
        screen->minimalCloseAction();
        EXPECT_TRUE(log->contains("------------validacion  del controller----------"));
        EXPECT_FALSE(log->contains("------------si es el controller----------"));
        EXPECT_EQ(log->lines().back(),
                  "####  ViewFrameViewController buttonDidTap, "
                  "navigationController.popToRootViewControllerAnimated executed");
        EXPECT_EQ(navigation->viewControllers().size(), 2U);
    });
    onFreshBus([&] {
        auto screen = std::make_shared<Screen>(*viewframe::createEmptyNSEncoder(), env);
        screen->customInit("", nullptr, false, std::nullopt);
        screen->minimalCloseAction();
        EXPECT_TRUE(log->contains("#### uiViewController is null"));
    });
}

TEST_F(MinimalScreenTest, SixTypedCharactersPublishTheCodeOnceAndReachThePage) {
    onFreshBus([&] {
        auto screen = open();
        std::vector<RequestMessage> seen;
        bus::Bus::bus().subscribe(Screen::kOtpTopic, [&](const RequestMessage& r) {
            seen.push_back(r);
            return foundation::rx::Single<ResponseMessage>::create([](auto) {});
        });
        screen->setTextFieldProperties();
        screen->setTextFieldProperties();  // set again: still one action per edit
        const auto& field = *screen->textField();
        EXPECT_EQ(field.placeholder, "Verification code");
        EXPECT_EQ(field.keyboardType, ui::KeyboardType::NumberPad);
        EXPECT_EQ(field.textContentType, "one-time-code");
        EXPECT_FALSE(field.translatesAutoresizingMaskIntoConstraints);
        EXPECT_FALSE(field.isFirstResponder());

        screen->textField()->becomeFirstResponder();
        for (const char* text : {"1", "12345", "1234567", "12345\xC3\xA9", "123456"}) {
            screen->textField()->edit(text);
        }
        // "12345é" is six units too; then "123456".
        ASSERT_EQ(seen.size(), 2U);
        EXPECT_EQ(seen[1].id(), "16");
        EXPECT_EQ(seen[1].parameters(), std::optional<std::string>(R"({"code":"123456"})"));
        EXPECT_FALSE(screen->textField()->isFirstResponder());
        EXPECT_EQ(scripts().back(), R"(javascript:_onEvent_('setOTP', '{"code":"123456"}');)");
        EXPECT_TRUE(log->contains(R"({"status":"OK"})"));  // the screen's own answer
        // The code shows as its length only.
        EXPECT_FALSE(log->contains("123456"));
        EXPECT_TRUE(log->contains("Your OTP code is: " + hidden("123456")));
    });
}

TEST_F(MinimalScreenTest, ThePagesNativeOperationsSetUpAndCloseTheCodeField) {
    onFreshBus([&] {
        auto screen = open();
        const auto operation = [&](const std::string& type) {
            const std::string args = R"({\"typeOperation\":\")" + type + R"(\"})";
            post(*screen, "minimal",
                 JsValue::string(R"({"functionName":"executeViewFunctionality","args":")" + args +
                                 R"(","operationId":"op-)" + type + R"("})"));
        };
        operation("setTextFieldProperties");
        EXPECT_EQ(screen->textField()->textContentType, "one-time-code");
        EXPECT_EQ(screen->textField()->targets().size(), 1U);
        screen->textField()->becomeFirstResponder();
        operation("closeTextFieldKeyboard");
        EXPECT_FALSE(screen->textField()->isFirstResponder());
        EXPECT_TRUE(scripts().back().starts_with("executeReturnOperationSuccess('op-closeTextFieldKeyboard'"))
            << scripts().back();
    });
}

TEST_F(MinimalScreenTest, HostPublishesReachThePageUnchangedAndAreAnsweredUnderTheirId) {
    onFreshBus([&] {
        auto screen = open();
        auto answers = publish("host-7", std::string(R"({"otp":"991122"})"));
        ASSERT_EQ(answers.size(), 1U);
        EXPECT_EQ(answers[0].id(), std::optional<std::string>("host-7"));
        EXPECT_EQ(answers[0].result(), std::optional<std::string>(R"({"status":"OK"})"));
        EXPECT_EQ(scripts().back(), R"(javascript:_onEvent_('setOTP', '{"otp":"991122"}');)");

        answers = publish("host-8", std::nullopt);
        ASSERT_EQ(answers.size(), 1U);
        EXPECT_EQ(answers[0].id(), std::optional<std::string>("host-8"));
        EXPECT_EQ(scripts().back(), "javascript:_onEvent_('setOTP', 'null');");
        EXPECT_TRUE(log->contains("OTP_CONFIRMATION_RESPONSE parameters:null"));

        log.log().clear();
        screen->closeTextFieldKeyboard();  // no focus: only the line
        EXPECT_EQ(log->lines(), Lines{"------closeTextFieldKeyboard----------2"});
    });
}

// The page posts a request and goes on to its next page before the main loop hands the request
// to the screen, under each name the screen answers requests for. The request is the first
// document's: its answer, given at once or arriving while the next one shows, is dropped with
// its line and never runs there; the next document's own request is answered in it.
TEST_F(MinimalScreenTest, AnAnswerIsForTheDocumentThatPostedTheRequestNotTheOneShown) {
    const std::string favorites = testing::MinimalWorld::envelope(
        "getFavorites", R"({"userId":"u","idApp":"a"})", "op-1");
    const std::pair<std::string, std::string> requests[] = {
        {"minimal", favorites}, {"_tarvoBridge_", favorites}, {"getpaymentServicesConfig", "op-1"}};
    for (const auto& [name, body] : requests) {
        SCOPED_TRACE(name);
        onFreshBus([&] {
            std::vector<RequestMessage> held;
            bus::Bus::bus().subscribe("GET_FAVORITES", [&](const RequestMessage& request) {
                held.push_back(request);
                return foundation::rx::Single<ResponseMessage>::pending().first;
            });
            auto screen = open();
            viewframe::testing::PlayedPage played(*page, *queue, "");
            const std::uint64_t first = played.postLeft(name, body);
            page->navigate("https://apps.example.test/next");
            queue->runUntilIdle();
            const std::uint64_t second = played.post(name, body);
            for (const auto& request : held) request.emitter().onNext(ResponseMessage("17", "[2]"));
            queue->runUntilIdle();

            EXPECT_TRUE(log->contains("Bridge: dropped the answer to request op-1 of document " +
                                      std::to_string(first) + ": the page now shows document " +
                                      std::to_string(second)));
            const std::string_view answer = "executeReturnOperation";
            const Lines heard = played.heardBy(second, answer);
            // The first document was sent the same answer, and had gone.
            EXPECT_EQ(played.refusedBy(first, answer), heard);
            ASSERT_EQ(heard.size(), 1U);
            EXPECT_TRUE(heard[0].starts_with("executeReturnOperationSuccess('op-1','")) << heard[0];
        });
    }
}

// The page's envelope of one bridge operation, its args a JSON text of their own.
JsValue envelope(const std::string& functionName, const std::string& args,
                 const std::string& operationId) {
    return JsValue::string(testing::MinimalWorld::envelope(functionName, args, operationId));
}

std::size_t countOf(const Lines& lines, std::string_view part) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.find(part) != std::string::npos;
    }));
}

// Two minimal screens serve the same topics; each request is handled once, by the screen on
// top, and once that one is closed by its page, by the one under it.
TEST_F(MinimalScreenTest, OnlyTheScreenOnTopAnswersCodesAndNativeOperations) {
    onFreshBus([&] {
        auto under = open();
        const auto underPage = page;
        auto top = open();
        const auto topPage = page;
        const auto setOtpCalls = [](const platform::headless::HeadlessWebView& p) {
            return countOf(p.evaluatedScripts(), "_onEvent_('setOTP'");
        };
        const auto scan = [&](Screen& screen, const std::string& id) {
            post(screen, "minimal",
                 envelope("executeViewFunctionality", R"({"typeOperation":"scanCode"})", id));
        };

        // One code typed in the screen on top reaches its page once and is answered once.
        top->setTextFieldProperties();
        log.log().clear();
        top->textField()->edit("123456");
        EXPECT_EQ(setOtpCalls(*topPage), 1U);
        EXPECT_EQ(setOtpCalls(*underPage), 0U);
        EXPECT_EQ(countOf(log->lines(), R"({"status":"OK"})"), 1U);

        // One scan request opens one scanner, over the top screen.
        log.log().clear();
        scan(*top, "scan-1");
        EXPECT_EQ(countOf(log->lines(), "-------Recibiendo Request Minimal1------"), 1U);
        EXPECT_TRUE(top->nativeOperations().singleEmitterScan().has_value());
        EXPECT_FALSE(under->nativeOperations().singleEmitterScan().has_value());
        EXPECT_NE(top->presentedViewController(), nullptr);
        EXPECT_EQ(under->presentedViewController(), nullptr);
        EXPECT_FALSE(log->contains("already presenting"));
        top->dismiss(false);

        // A request the top page started answers late; the page closes its screen first.
        std::optional<foundation::rx::SingleEmitter<ResponseMessage>> lateAnswer;
        bus::Bus::bus().subscribe("getProfile", [&](const RequestMessage&) {
            return foundation::rx::Single<ResponseMessage>::create(
                [&](const auto& emitter) { lateAnswer = emitter; });
        });
        post(*top, "minimal", envelope("getProfile", "{}", "late-1"));
        ASSERT_TRUE(lateAnswer);
        std::weak_ptr<Screen> closed = top;
        post(*top, "minimal", envelope("closeActivity", "{}", "close-1"));
        EXPECT_TRUE(topPage->evaluatedScripts().back().starts_with(
            "executeReturnOperationSuccess('close-1','OK')"));
        EXPECT_TRUE(top->closedForGood());
        // It let go of its root view and its page: only the test still holds it.
        EXPECT_EQ(top->view()->superview(), nullptr);
        EXPECT_TRUE(topPage->scriptMessageHandlerNames().empty());
        const auto topScripts = topPage->evaluatedScripts().size();
        lateAnswer->onSuccess(ResponseMessage("2", std::string(R"({"name":"Ana"})")));
        EXPECT_EQ(topPage->evaluatedScripts().size(), topScripts);
        EXPECT_TRUE(log->contains("answer of operation " + hidden("late-1") + " dropped"));
        top.reset();
        EXPECT_TRUE(closed.expired());

        // The screen under it answers now.
        EXPECT_EQ(publish("host-1", std::string(R"({"code":"654321"})")).size(), 1U);
        EXPECT_EQ(setOtpCalls(*underPage), 1U);
        EXPECT_EQ(setOtpCalls(*topPage), 1U);
        log.log().clear();
        scan(*under, "scan-2");
        EXPECT_EQ(countOf(log->lines(), "-------Recibiendo Request Minimal1------"), 1U);
        EXPECT_TRUE(under->nativeOperations().singleEmitterScan().has_value());
    });
}

// A page's request of a megabyte is answered whatever its shape, and its line shows none of it:
// the line is masked in one pass over what the page sent, before it is cut.
TEST_F(MinimalScreenTest, AMegabyteRequestIsAnsweredInEveryShapeAndShowsNothingOfIt) {
    onFreshBus([&] {
        auto screen = open();
        for (const auto shape : testing::kRequestShapes) {
            SCOPED_TRACE(std::string(testing::shapeName(shape)));
            const std::string id = "big-" + std::string(testing::shapeName(shape));
            log.log().clear();
            post(*screen, "minimal",
                 envelope("executeViewFunctionality", testing::requestArguments(shape, 1 << 20),
                          id));
            // The operation's answer, or the reason the arguments do not read.
            const std::string call = shape == testing::RequestShape::json
                                         ? "executeReturnOperationSuccess('"
                                         : "executeReturnOperationFailed('";
            EXPECT_TRUE(scripts().back().starts_with(call + id + "','"))
                << scripts().back().substr(0, 200);
            const Lines lines = log->lines();
            EXPECT_EQ(countOf(lines, "-------Recibiendo Request Minimal1------"), 1U);
            for (const auto& line : lines) {
                EXPECT_LE(line.size(), platform::kMaxLineBytes + 32);
                EXPECT_EQ(line.find(testing::shapeSecret(shape)), std::string::npos)
                    << line.substr(0, 200);
            }
        }
    });
}

// A native operation not answered yet (a scanner open over the page, no code read) is held by
// its screen alone, and goes with it.
TEST_F(MinimalScreenTest, AnUnansweredNativeRequestGoesWithItsScreen) {
    onFreshBus([&] {
        auto screen = open();
        std::vector<foundation::rx::Emitter<ResponseMessage>::Weak> requests;
        bus::Bus::bus().subscribe(
            std::string(NativeOperations::kTopic), [&](const RequestMessage& r) {
                requests.push_back(r.emitter().weak());
                return foundation::rx::Single<ResponseMessage>::pending().first;
            });
        post(*screen, "minimal",
             envelope("executeViewFunctionality", R"({"typeOperation":"scanCode"})", "s"));
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_TRUE(requests[0].lock());  // still answerable while the screen lives
        ASSERT_NE(screen->presentedViewController(), nullptr);
        screen->view()->removeFromSuperview();
        screen.reset();
        EXPECT_FALSE(requests[0].lock());
    });
}

TEST_F(MinimalScreenTest, NothingReachesAScreenThatIsGone) {
    onFreshBus([&] {
        std::weak_ptr<Screen> weak;
        {
            auto screen = open();
            weak = screen;
            host->view()->subviews().back()->removeFromSuperview();
            screen->textField()->becomeFirstResponder();
        }
        ASSERT_TRUE(weak.expired());
        EXPECT_EQ(env->keyboard->observerCount(), 0U);
        EXPECT_EQ(network->watching(), 0);
        EXPECT_THROW(publish("late", std::string("1")), foundation::Failure);
        network->push({});
        queue->runUntilIdle();
        env->keyboard->post(KeyboardEvent::WillHide);
        EXPECT_TRUE(page->scriptMessageHandlerNames().empty());
    });
}

}  // namespace
}  // namespace tarvo::minimalviewframe
