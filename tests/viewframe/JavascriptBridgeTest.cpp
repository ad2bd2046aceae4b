// The classic bridge over the real bus and a headless web view: page calls, the load
// handshake, events and go-back, with the lines they print.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeWorld.hpp"

namespace tarvo::viewframe::testing {
namespace {

using Lines = std::vector<std::string>;

std::string envelope(const std::string& id, const std::string& topic,
                     const std::string& parameters) {
    return R"({"identifierFunction":")" + id + R"(","operationName":")" + topic +
           R"(","operationParameters":")" + parameters + "\"}";
}

TEST(JavascriptBridge, APageCallIsPublishedAndEachResultReachesThePage) {
    onFreshBus([] {
        BridgeWorld world;
        world.serve("testTopic", BridgeWorld::answering(R"({"name":"Ana"})"));
        world.serve("testTopic", BridgeWorld::answering("it's 'quoted'\n"));
        world.serve("testTopic", BridgeWorld::answering(std::nullopt));  // an error answer
        world.injector->jsToNative(envelope("cb7", "TESTTOPIC", ""));

        // One request per handler, all the page's: its id, empty headers, its parameters.
        ASSERT_EQ(world.requests.size(), 3u);
        for (const auto& request : world.requests) {
            EXPECT_EQ(request.toString(), "RequestMessage(id=cb7, headers=, parameters=)");
        }
        // Two answers with a result, two page calls; every value stays inside its literal.
        EXPECT_EQ(world.scripts(),
                  (Lines{R"(executeReturnOperationSuccess('cb7', '{"name":"Ana"}'))",
                         R"(executeReturnOperationSuccess('cb7', 'it\'s \'quoted\'\n'))"}));
        const Lines lines = world.log->lines();
        const Lines firstCall(lines.begin() + 1, lines.begin() + 12);
        EXPECT_EQ(firstCall,
                  (Lines{
                      "#### Colocando mensaje en el bus...",
                      "#### " + envelope("cb7", "TESTTOPIC", ""),
                      "#### Colocando mensaje en el bus ends...",
                      "####  BusFacade publish publishAsync subscribe, cb7",
                      // The person's name is masked on every line; the page gets it.
                      R"(####  BusFacade publish publishAsync subscribe, {"name":"<secret, 3 bytes>"})",
                      R"(#### JsInteractor onResultSuccess cb7 #### {"name":"<secret, 3 bytes>"})",
                      "#### JavascriptPresenter executeReturnOperationSuccess... cb7",
                      R"(#### JavascriptPresenter executeReturnOperationSuccess... {"name":"<secret, 3 bytes>"})",
                      "#### JavascriptInjector executeReturnOperationSuccess identifierFunction... cb7",
                      R"(#### JavascriptInjector executeReturnOperationSuccess result... {"name":"<secret, 3 bytes>"})",
                      "####  BusFacade publish publishAsync subscribe, cb7",
                  }));
        // The error answer prints its two lines and goes no further.
        EXPECT_EQ(lines.back(), "####  BusFacade publish publishAsync subscribe, null");
    });
}

TEST(JavascriptBridge, AnAnswerGivenLaterReachesThePageAndNotAfterTheBridgeIsGone) {
    onFreshBus([] {
        BridgeWorld world;
        std::vector<Single<ResponseMessage>::Emitter> held;
        world.serve("slowTopic", [&](const RequestMessage&) {
            auto [answer, emitter] = Single<ResponseMessage>::pending();
            held.push_back(emitter);
            return answer;
        });
        world.injector->jsToNative(envelope("cb1", "slowTopic", "{}"));
        world.injector->jsToNative(envelope("cb2", "slowTopic", "{}"));
        EXPECT_TRUE(world.scripts().empty());
        held.at(0).onSuccess(ResponseMessage("cb1", "later"));
        EXPECT_EQ(world.scripts(), Lines{"executeReturnOperationSuccess('cb1', 'later')"});

        world.injector.reset();
        held.at(1).onSuccess(ResponseMessage("cb2", "too late"));
        EXPECT_EQ(world.scripts().size(), 1u);
    });
}

TEST(JavascriptBridge, BlankRefusedAndUnservedMessagesReachNoTopic) {
    onFreshBus([] {
        BridgeWorld world;
        world.serve("known", BridgeWorld::answering("r"));

        for (const char* blank : {"", "   ", "\t\n", "\u00a0 "}) world.injector->jsToNative(blank);
        EXPECT_EQ(world.log->lines(), Lines{"#### JavascriptInjector init begins..."});

        const struct {
            std::string text;
            std::string failure;
        } refused[] = {
            {"not json", "Invalid JSON at"},
            {R"({"identifierFunction":"a","operationName":"known"})",
             "Field 'operationParameters' is required, but it was missing"},
            {R"({"operationName":"known","operationParameters":""})",
             "Field 'identifierFunction' is required, but it was missing"},
            {R"({"identifierFunction":"a","operationName":"known","operationParameters":"","x":1})",
             "x"},
        };
        for (const auto& c : refused) {
            world.log.log().clear();
            world.injector->jsToNative(c.text);
            const Lines lines = world.log->lines();
            ASSERT_EQ(lines.size(), 4u) << c.text;
            EXPECT_EQ(lines[0], "#### Colocando mensaje en el bus...");
            EXPECT_EQ(lines[2], "#### Colocando mensaje en el bus ends...");
            EXPECT_NE(lines[3].find(c.failure), std::string::npos) << lines[3];
        }
        EXPECT_TRUE(world.requests.empty());
        EXPECT_TRUE(world.scripts().empty());

        world.log.log().clear();
        world.injector->jsToNative(envelope("cb9", "nobodyServesThis", "{}"));
        EXPECT_EQ(world.log->lines().back(),
                  "#### BusFacade publish exception No topic is registered under key: "
                  "nobodyServesThis");
        EXPECT_TRUE(world.scripts().empty());
    });
}

TEST(JavascriptBridge, TheHandshakeDeliversTheBootEventInsideItAndEachEventOnce) {
    onFreshBus([] {
        BridgeWorld world;
        // A catalogue that announces boot information while it answers the handshake.
        world.serve("SET_ID_OPEN_APPLICATION", [&](const RequestMessage& request) {
            world.event(BridgeWorld::eventHeaders("xxx", "sendBootInformation"), R"({"a":1})");
            return Single<ResponseMessage>::just(
                ResponseMessage("SET_ID_OPEN_APPLICATION" + request.id(), R"({"response":true})"));
        });
        world.injector->appLoadFinish("app1");

        ASSERT_EQ(world.requests.size(), 1u);
        EXPECT_EQ(world.requests[0].toString(),
                  R"(RequestMessage(id=XXXXX0001, headers=, parameters={"idApp":"app1","idOpen":"xxx"}))");
        EXPECT_EQ(world.scripts(), Lines{R"(_onEvent_('sendBootInformation', '{"a":1}'))"});
        EXPECT_TRUE(world.log->contains(
            "#### JavascriptInjector appLoadFinish AppLoadFinishMsg(idApp=app1, idOpen=xxx)"));
        EXPECT_TRUE(world.log->contains(
            R"(#### SET_ID_OPEN_APPLICATION ZuriRuvuvuziVuvazuza... ResponseMessage(id=SET_ID_OPEN_APPLICATIONXXXXX0001, result={"response":true}, error=null))"));

        // A second handshake replaces the subscription: still one page call per event.
        world.injector->appLoadFinish("app1");
        EXPECT_EQ(world.scripts().size(), 2u);
        const auto answers = world.event(BridgeWorld::eventHeaders("xxx", "ping"), "p");
        EXPECT_EQ(world.scripts().size(), 3u);
        EXPECT_EQ(world.scripts().back(), "_onEvent_('ping', 'p')");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].toString(), "ResponseMessage(id=e1, result=, error=null)");

        // From the first handshake on, go-back is the page's own.
        world.injector->goBackMicroAppAction();
        EXPECT_EQ(world.scripts().back(), "goBackAction()");

        // Once the bridge is gone, its page gets nothing more.
        world.injector.reset();
        EXPECT_TRUE(world.event(BridgeWorld::eventHeaders("xxx", "ping"), "p").empty());
        EXPECT_EQ(world.scripts().size(), 4u);
    });
}

TEST(JavascriptBridge, AHandshakeWithoutIdsOrCatalogueReachesNoTopic) {
    for (const auto& [idApp, type] : {std::pair<std::string, std::string>{"", "xxx"},
                                      std::pair<std::string, std::string>{"app1", ""}}) {
        onFreshBus([&, idApp = idApp, type = type] {
            BridgeWorld world(type);
            world.injector->goBackMicroAppAction();
            world.serve("SET_ID_OPEN_APPLICATION", BridgeWorld::answering("{}"));
            world.injector->appLoadFinish(idApp);
            world.injector->goBackMicroAppAction();
            EXPECT_TRUE(world.requests.empty());
            EXPECT_EQ(world.scripts(),
                      (Lines{"window.history.go(-1);",
                             "nativeToJavascript('an error has occurred idApp/idOpen')",
                             "goBackAction()"}));
        });
    }
    onFreshBus([] {
        BridgeWorld world;
        world.injector->appLoadFinish("app1");
        EXPECT_EQ(world.log->lines().back(),
                  "#### No topic is registered under key: SET_ID_OPEN_APPLICATION");
        // The subscription made before the refused handshake still serves the page.
        world.event(BridgeWorld::eventHeaders("xxx", "ping"), "p");
        EXPECT_EQ(world.scripts(), Lines{"_onEvent_('ping', 'p')"});
    });
}

TEST(JavascriptBridge, EventsReachThePageOnlyWhenAddressedToIt) {
    onFreshBus([] {
        BridgeWorld world;
        world.serve("SET_ID_OPEN_APPLICATION", BridgeWorld::answering("{}"));
        world.injector->appLoadFinish("app1");
        const struct {
            std::optional<std::string> headers;
            std::optional<std::string> parameters;
            Lines scripts;
            std::string lastLine;
        } cases[] = {
            {BridgeWorld::eventHeaders("other", "ping"), "p", {}, "####  BusFacade listening, p"},
            {BridgeWorld::eventHeaders("XXX", "ping"), "p", {}, "####  BusFacade listening, p"},
            {R"({"instanceId":"xxx","extra":true})", "p", {}, "####  BusFacade listening, p"},
            {R"({"instanceId":"xxx","eventName":"e","more":1})", "it's", {R"(_onEvent_('e', 'it\'s'))"},
             "####  BusFacade listening, it's"},
            {std::nullopt, "p", {"nativeToJavascript('null')"}, "null"},
            {"[1]", "p", {"nativeToJavascript('null')"}, "null"},
            {BridgeWorld::eventHeaders("xxx", "e"), std::nullopt, {"nativeToJavascript('null')"},
             "null"},
        };
        for (const auto& c : cases) {
            const std::size_t before = world.scripts().size();
            world.log.log().clear();
            world.event(c.headers, c.parameters);
            const Lines added(world.scripts().begin() + before, world.scripts().end());
            EXPECT_EQ(added, c.scripts) << c.headers.value_or("no headers");
            EXPECT_EQ(world.log->lines().back(), c.lastLine) << c.headers.value_or("no headers");
        }
        world.log.log().clear();
        world.event(R"({"instanceId":"xxx"})", "p");
        EXPECT_EQ(world.log->lines(),
                  (Lines{"#### BusFacade listening, xxx == xxx",
                         "####  BusFacade listening, parsedObj.eventName isNullOrEmpty",
                         "####  BusFacade listening, p"}));
    });
}

TEST(JavascriptBridge, PrivateTrafficShowsOnlyLengthsInTheLog) {
    onFreshBus([] {
        BridgeWorld world;
        const std::string token = R"({"accessToken":"tok-123"})";
        world.serve("login", BridgeWorld::answering(token));
        world.serve("SET_ID_OPEN_APPLICATION", BridgeWorld::answering("{}"));
        world.injector->appLoadFinish("app1");
        world.injector->jsToNative(envelope(
            "cb1", "login", R"({\"username\":\"ana\",\"password\":\"s3cret\"})"));
        world.event(BridgeWorld::eventHeaders("xxx", "responseRecharge"), R"({"folio":"F-77"})");
        world.event(BridgeWorld::eventHeaders("xxx", "sendBootInformation"), R"({"curp":"C-9"})");

        // The page gets everything ...
        EXPECT_EQ(world.scripts(),
                  (Lines{R"(executeReturnOperationSuccess('cb1', '{"accessToken":"tok-123"}'))",
                         R"(_onEvent_('responseRecharge', '{"folio":"F-77"}'))",
                         R"(_onEvent_('sendBootInformation', '{"curp":"C-9"}'))"}));
        // ... the log only markers, ids and lengths.
        for (const char* secret : {"s3cret", "ana", "tok-123", "F-77", "C-9"}) {
            EXPECT_FALSE(world.log->contains(secret)) << secret;
        }
        EXPECT_TRUE(world.log->contains("#### JsInteractor onResultSuccess cb1 #### <25 bytes>"));
        EXPECT_TRUE(world.log->contains("#### IOS #### nativeToJs 2 payload... <16 bytes>"));
        EXPECT_TRUE(world.log->contains("#### IOS #### nativeToJs 2 eventName... responseRecharge"));
    });
}

}  // namespace
}  // namespace tarvo::viewframe::testing
