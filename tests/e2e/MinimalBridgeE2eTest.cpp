// The minimal frame's bridge in WebKitGTK under Xvfb: a real page posts "minimal" and
// "_tarvoBridge_" envelopes and lists every answer it is given. Sign-in and sign-up run over
// the real login topics against the loopback mock, favourites over the real catalogue on a
// temporary database, and the one-time password check hands over to a fake host.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CatalogueHarness.hpp"
#include "WebKitHarness.hpp"
#include "bus/BusTestSupport.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/record/Value.hpp"
#include "login/configuration/IdentityScene.hpp"
#include "login/configuration/LoginFactory.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/LogLine.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/linux/CurlHttpClient.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using minimalviewframe::JavascriptInjector;
using mockbackend::Answer;
using platform::ScriptMessage;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::WebKitGtkWebView;
using Values = std::vector<std::string>;

// What the page's functions were given, read back from their report.
struct FailureObject : foundation::record::Value<FailureObject> {
    std::string message;
    static constexpr auto fields() {
        return foundation::record::fields("FailureObject",
                                          foundation::record::required("message", &FailureObject::message));
    }
};
struct DataObject : foundation::record::Value<DataObject> {
    std::string data;
    static constexpr auto fields() {
        return foundation::record::fields("DataObject",
                                          foundation::record::required("data", &DataObject::data));
    }
};
struct KeyObject : foundation::record::Value<KeyObject> {
    std::string key;
    static constexpr auto fields() {
        return foundation::record::fields("KeyObject",
                                          foundation::record::required("key", &KeyObject::key));
    }
};

// Every kind of text that breaks a hand-built script, and non-ASCII text.
const std::string kNasty = "it's \"quoted\" \\ back\r\nline\u2028\u2029 ñandú 😀 </script> ${x}";

// The texts no log line may show.
constexpr const char* kSecrets[] = {"Pw-secret-1", "Pw-secret-2", "Otp-7364", "sig-of-token"};

class MinimalBridgeE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        prepareWebKitEnvironment();
        backend = pageServer();
        queue = std::make_shared<GLibMainQueue>();
        view = std::make_unique<WebKitGtkWebView>();
        window = std::make_unique<WebViewWindow>(*view, 480, 720);
        trace = std::make_unique<LoadTrace>(*view);
        view->addScriptMessageHandler("loaded", [this](const ScriptMessage&) { loaded = true; });
        view->addScriptMessageHandler("answers", [this](const ScriptMessage& m) {
            answers.push_back(foundation::record::read<Values>(m.body.text()));
        });
    }

    // The screen's side: the two bridge handlers hand their body to the injector and print
    // the message of what it refuses.
    void openScreen(std::optional<std::string> path = std::nullopt) {
        injector = std::make_unique<JavascriptInjector>(*view, std::weak_ptr<platform::ui::ViewController>(),
                                                        true, std::move(path));
        for (const char* name : {"minimal", "_tarvoBridge_"}) {
            view->addScriptMessageHandler(name, [this, name](const ScriptMessage& m) {
                try {
                    injector->manager(m.body.text(), viewframe::AskingDocument::of(m));
                } catch (const Failure& failure) {
                    platform::printError("##### {} -> {}", platform::shown(name),
                                         platform::messageOf(failure));
                }
            });
        }
        view->loadUrl(backend->baseUrl() + "/pages/minimal.html");
        ASSERT_TRUE(queue->runUntil([&] { return loaded; }, kBound))
            << "the page did not load; " << trace->text();
    }

    void TearDown() override {
        if (!view) return;
        injector.reset();
        window.reset();
        view.reset();
        queue->runUntil([] { return false; }, 50ms);
        for (const auto& line : log->lines()) {
            for (const char* secret : kSecrets) {
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
        }
    }

    // Runs `script` in the page and waits for the page's `count`-th report.
    const Values& pageCall(const std::string& script, std::size_t count) {
        view->evaluateJavaScript(script);
        EXPECT_TRUE(queue->runUntil([&] { return answers.size() >= count; }, kBound)) << script;
        static const Values none;
        return answers.size() >= count ? answers[count - 1] : none;
    }

    void writeSnapshot(const std::string& name) {
        ASSERT_TRUE(e2e::writeSnapshot(*view, *queue, name)) << name;
    }

    platform::headless::ScopedLogCapture log;
    // What a test serves on the main thread's bus (the catalogue, the login topics, its own
    // handlers) is not served to the tests after it.
    bus::testing::SubscriptionsTakenBack servedHere;
    std::unique_ptr<mockbackend::MockBackend> backend;
    std::shared_ptr<GLibMainQueue> queue;
    std::unique_ptr<WebKitGtkWebView> view;
    std::unique_ptr<WebViewWindow> window;
    std::unique_ptr<LoadTrace> trace;
    std::unique_ptr<JavascriptInjector> injector;
    bool loaded = false;
    std::vector<Values> answers;
};

TEST_F(MinimalBridgeE2e, EveryValueReachesTheRealPageIntact) {
    // Served here: the screen's operations echo the page's text, the payment service refuses
    // with it.
    bus::Bus::bus().subscribe("EXECUTE_Minimal_View", [](const RequestMessage& request) {
        return Single<ResponseMessage>::just(ResponseMessage(request.id(), request.parameters()));
    });
    bus::Bus::bus().subscribe("PAYMENT_SERVICE", [](const RequestMessage& request) {
        return Single<ResponseMessage>::just(
            ResponseMessage(request.id(), std::nullopt, Failure(request.parameters())));
    });
    openScreen(kNasty);
    const std::string nasty = foundation::json::jsStringLiteral(kNasty, foundation::json::JsQuote::Single);

    EXPECT_EQ(pageCall("call('minimal', 'executeViewFunctionality', " + nasty + ", \"e'1\")", 1),
              (Values{"ok", "e'1", kNasty}));
    const auto& failed = pageCall("call('_tarvoBridge_', 'paymentService', " + nasty + ", 'p1')", 2);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[1], "p1");
    EXPECT_EQ(foundation::record::read<FailureObject>(failed[2]).message, kNasty);

    injector->nativeToJs("setOTP", kNasty);
    EXPECT_TRUE(queue->runUntil([&] { return answers.size() >= 3; }, kBound));
    injector->jsToNative(kNasty);
    injector->nativeToJs(kNasty);
    injector->appLoadFinish("app-1");
    injector->goBackMicroAppAction();
    injector->getpaymentServicesConfig("g1", kNasty);
    injector->getpaymentServicesConfig("g2", std::string());
    ASSERT_TRUE(queue->runUntil([&] { return answers.size() >= 9; }, kBound));
    EXPECT_EQ(answers[2], (Values{"event", "setOTP", kNasty}));
    EXPECT_EQ(answers[3], (Values{"native", kNasty}));
    EXPECT_EQ(answers[4], (Values{"native", kNasty}));
    ASSERT_EQ(answers[5].size(), 2u);
    EXPECT_EQ(answers[5][0], "redirect");
    EXPECT_EQ(foundation::record::read<KeyObject>(answers[5][1]).key, kNasty);
    EXPECT_EQ(answers[6], Values{"back"});
    ASSERT_EQ(answers[7].size(), 3u);
    EXPECT_EQ(foundation::record::read<DataObject>(answers[7][2]).data, kNasty);
    ASSERT_EQ(answers[8].size(), 3u);
    EXPECT_EQ(foundation::record::read<FailureObject>(answers[8][2]).message, R"({"msg":"404"})");

    // The balance stub answers under the page's own id.
    EXPECT_EQ(pageCall(R"(call('minimal', 'getQueryBalance', {key: 'k', tagJsonArrayString: '[]'}, 'b1'))", 10),
              (Values{"ok", "b1", R"({"status":"Ok"})"}));
    writeSnapshot("minimal-bridge-values.png");
}

// A page may write a request by hand, a JSON text whose string holds a lone surrogate that
// JSON.stringify would have escaped: it is read whole, the lone half as U+FFFD, and answered.
TEST_F(MinimalBridgeE2e, ARequestWrittenByHandWithALoneSurrogateIsReadWholeAndAnswered) {
    std::vector<std::string> heard;
    bus::Bus::bus().subscribe("EXECUTE_Minimal_View", [&](const RequestMessage& request) {
        heard.push_back(request.parameters().value_or("null"));
        return Single<ResponseMessage>::just(ResponseMessage(request.id(), "heard"));
    });
    openScreen();
    EXPECT_EQ(pageCall(R"(window.webkit.messageHandlers.minimal.postMessage(
                          '{"functionName":"executeViewFunctionality","args":"a\udc00",' +
                          '"operationId":"w1"}'))",
                       1),
              (Values{"ok", "w1", "heard"}));
    EXPECT_EQ(heard, std::vector<std::string>{"a\ufffd"});
}

TEST_F(MinimalBridgeE2e, SignInFavouritesAndSignUpCheckOverTheRealServices) {
    RealCatalogue catalogue(queue, backend->baseUrl());

    auto loginEnvironment = std::make_shared<login::LoginEnvironment>();
    loginEnvironment->config.identity = {backend->baseUrl(), "dev"};
    loginEnvironment->config.metadataAndPin = {backend->baseUrl(), "dev"};
    loginEnvironment->config.apiGatewayKey = "gateway-key-for-tests";
    loginEnvironment->applicationDispatcher =
        std::make_shared<platform::MainThreadDispatcher>("applicationDispatcher", queue);
    loginEnvironment->httpClient = std::make_shared<platform::linux_impl::CurlHttpClient>(queue);
    login::LoginModule::install(loginEnvironment);
    login::LoginFactory::shared().initLoginServiceFactory();

    // The identity backend, and the host: one-time passwords and the hand-over.
    using login::testing::kFuture;
    backend->script("POST", "/dev/tarvoID/oauth2/token",
                    Answer::json(200, login::testing::tokenAnswer("ana", kFuture)));
    backend->script("POST", "/dev/createUser",
                    Answer::json(200, R"({"userName":"new-user","phone_number":"+525512345678"})"));
    backend->script("POST", "/dev/metadata",
                    Answer::json(200, R"({"key":"k","value":"v","isActive":true,"transactionId":"t",)"
                                      R"("idSivlan":"i","sivlanId":"s","id":"1"})"));
    login::testing::FakeOtpHost otpHost(queue);
    otpHost.generateReply = R"({"responseCode":"0","responseMessage":null,"isMercova":true,"ivrPhoneNumber":"800"})";
    otpHost.validateReply = R"({"responseCode":"0","isOtpValid":true})";
    std::vector<std::string> handedOver;
    bus::Bus::bus().subscribe("REGISTERED_AND_VERIFIED", [&](const RequestMessage& request) {
        handedOver.push_back(request.parameters().value_or("null"));
        // The host answers on a later turn of the main loop, as a real host would.
        queue->post([request] { request.emitter().onNext(ResponseMessage(request.id())); });
        return Single<ResponseMessage>::pending().first;
    });

    openScreen();
    const auto& signedIn =
        pageCall(R"(call('minimal', 'login', {user: 'ana', password: 'Pw-secret-1'}, 's1'))", 1);
    ASSERT_EQ(signedIn.size(), 3u);
    EXPECT_EQ(signedIn[0], "ok");
    EXPECT_EQ(signedIn[2], login::testing::tokenAnswer("ana", kFuture));

    EXPECT_EQ(pageCall(R"(call('_tarvoBridge_', 'addFavorites', {userId: 'ana', idApp: 'app-1',
                          data: JSON.stringify({name: "Recargas 'rápidas'"}), id: 'fav-1'}, 'f1'))",
                       2)
                  .at(0),
              "ok");
    const auto& favourites =
        pageCall(R"(call('minimal', 'getFavorites', {userId: 'ana', idApp: 'app-1', limit: 5}, 'f2'))", 3);
    ASSERT_EQ(favourites.size(), 3u);
    EXPECT_EQ(favourites[0], "ok");
    EXPECT_NE(favourites[2].find("fav-1"), std::string::npos) << favourites[2];
    EXPECT_NE(favourites[2].find("Recargas 'rápidas'"), std::string::npos) << favourites[2];

    EXPECT_EQ(pageCall(R"(call('minimal', 'createUser', {phoneNumber: '+525512345678',
                          password: 'Pw-secret-2'}, 'u1'))",
                       4)
                  .at(0),
              "ok");
    const auto& verified = pageCall(R"(call('minimal', 'validateOTPT', {userName: 'new-user',
                                       otp: 'Otp-7364', mdn: '+525512345678'}, 'v1'))",
                                    5);
    ASSERT_EQ(verified.size(), 3u);
    EXPECT_EQ(verified[0], "ok");
    EXPECT_EQ(verified[1], "v1");
    EXPECT_EQ(handedOver, std::vector<std::string>{
                              R"({"sucess":true,"countryCode":"+52","mnd":"5512345678","hasTransferAccount":true})"});
    EXPECT_TRUE(log->contains("Se envió correctamente a REGISTERED_AND_VERIFIED"));
    EXPECT_TRUE(log->contains("Verificando:true"));

    // A name the bridge does not know is printed by the screen and not answered.
    const auto& after = pageCall(R"(call('minimal', 'Login', {}, 'x1');
                                    call('minimal', 'getQueryBalance', {key: 'k', tagJsonArrayString: ''}, 'b1'))",
                                 6);
    EXPECT_EQ(after, (Values{"ok", "b1", R"({"status":"Ok"})"}));
    EXPECT_TRUE(log->contains("##### minimal -> La funcion 'Login' no esta soportada"));
    writeSnapshot("minimal-bridge-services.png");

    login::LoginModule::install(nullptr);
    queue->runUntil([] { return false; }, 50ms);  // let the services' last tasks run
}

// A body whose array claims an endless length, posted to either handler: the page hears a
// whole size, one line says so, and the page's next request is answered.
TEST_F(MinimalBridgeE2e, AnEndlessBodyIsRefusedWithAWholeSizeAndTheNextRequestIsAnswered) {
    openScreen();
    const std::size_t limit = platform::SdkConfig{}.maxBridgeMessageBytes;
    std::size_t count = 0;
    for (const std::string handler : {"minimal", "_tarvoBridge_"}) {
        EXPECT_EQ(awaitResult(*view, *queue, postScript(kEndlessArray, limit, handler)),
                  tooLarge(kLongestArrayLeast, limit, true).text());
        EXPECT_TRUE(queue->runUntil(
            [&] { return log->hasLine(refusedLine(kLongestArrayLeast, limit, true, handler)); },
            kBound))
            << handler;
        EXPECT_EQ(pageCall("call('" + handler + "', 'getQueryBalance', {key: 'k', "
                           "tagJsonArrayString: '[]'}, '" + handler + "')",
                           ++count),
                  (Values{"ok", handler, R"({"status":"Ok"})"}));
    }
    EXPECT_EQ(linesHolding(log->lines(), "WebView: refused"), 2u);
}

}  // namespace
}  // namespace tarvo::e2e
