// The classic bridge over the real bus and a headless web view: page calls, the load
// handshake, events and go-back, with the lines they print.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BridgeWorld.hpp"
#include "LineForms.hpp"
#include "bus/core/domain/MadeAnswer.hpp"
#include "foundation/MadeFailure.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::viewframe::testing {
namespace {

using foundation::text::json;
using foundation::text::token;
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
        const std::uint64_t asker = world.post(envelope("cb7", "TESTTOPIC", ""));

        // One request per handler, all the page's: its id, empty headers, its parameters.
        ASSERT_EQ(world.requests.size(), 3u);
        for (const auto& request : world.requests) {
            EXPECT_EQ(request.toString(), "RequestMessage(id=cb7, headers=, parameters=)");
        }
        // Two answers with a result, two page calls in the document that asked; every value
        // stays inside its literal.
        EXPECT_EQ(world.page.heardBy(asker),
                  (Lines{R"(executeReturnOperationSuccess('cb7', '{"name":"Ana"}'))",
                         R"(executeReturnOperationSuccess('cb7', 'it\'s \'quoted\'\n'))"}));
        const Lines lines = world.log->lines();
        const Lines firstCall(lines.begin() + 1, lines.begin() + 15);
        // The person's name is hidden on every line; the page gets it. The envelope and the
        // answers keep their shape, and the ids and the topic read as they are.
        const std::string name = R"({"name":")" + hidden("Ana") + R"("})";
        EXPECT_EQ(
            firstCall,
            (Lines{
                "#### Colocando mensaje en el bus...",
                R"(#### {"identifierFunction":"cb7","operationName":"TESTTOPIC","operationParameters":"<0 bytes>"})",
                "#### Colocando mensaje en el bus ends...",
                "####  BusFacade publish publishAsync subscribe, cb7",
                "####  BusFacade publish publishAsync subscribe, " + name,
                "#### JsInteractor onResultSuccess cb7 #### " + name,
                "#### JavascriptPresenter executeReturnOperationSuccess... cb7",
                "#### JavascriptPresenter executeReturnOperationSuccess... " + name,
                "#### JavascriptInjector executeReturnOperationSuccess identifierFunction... cb7",
                "#### JavascriptInjector executeReturnOperationSuccess result... " + name,
                // A result that is no JSON shows as one outside value.
                "####  BusFacade publish publishAsync subscribe, cb7",
                "####  BusFacade publish publishAsync subscribe, " + hidden("it's 'quoted'\n"),
                "#### JsInteractor onResultSuccess cb7 #### " + hidden("it's 'quoted'\n"),
                "#### JavascriptPresenter executeReturnOperationSuccess... cb7",
            }));
        // The error answer prints its two lines and goes no further.
        EXPECT_EQ(lines.back(), "####  BusFacade publish publishAsync subscribe, null");
    });
}

// A result the library wrote shows on every line that relays it to the page as the gateway's
// line shows it: the catalogue's own answer as written, the dates it stamped on kept records.
// The same texts answered by a host stay hidden all along.
TEST(JavascriptBridge, WhatTheLibraryMadeShowsAlongTheRelay) {
    const std::string yes = R"({"response":true})";
    const std::string records = R"([{"idApp":"A1","date":1700000000001,"data":"Ana"}])";
    static constexpr std::string_view kDate[] = {"date"};
    struct Case {
        const char* name;
        std::function<ResponseMessage(const std::string& id)> answer;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"the library's answer",
         [&](const std::string& id) { return bus::MadeAnswer::make(id, yes); }, yes},
        {"a host's same answer", [&](const std::string& id) { return ResponseMessage(id, yes); },
         R"({"response":)" + hidden("true") + "}"},
        {"kept records",
         [&](const std::string& id) {
             return bus::MadeAnswer::withMadeMembers(id, records, kDate);
         },
         R"([{"idApp":"A1","date":1700000000001,"data":")" + hidden("Ana") + R"("}])"},
        {"a host's same records",
         [&](const std::string& id) { return ResponseMessage(id, records); },
         R"([{"idApp":"A1","date":)" + hidden("1700000000001") + R"(,"data":")" + hidden("Ana") +
             R"("}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onFreshBus([&] {
            BridgeWorld world;
            world.serve("testTopic", [&](const RequestMessage& request) {
                return Single<ResponseMessage>::just(c.answer(request.id()));
            });
            world.post(envelope("cb7", "testTopic", ""));
            const Lines lines = world.log->lines();
            for (const std::string& line :
                 {"####  BusFacade publish publishAsync subscribe, " + c.shown,
                  "#### JsInteractor onResultSuccess cb7 #### " + c.shown,
                  "#### JavascriptPresenter executeReturnOperationSuccess... " + c.shown,
                  "#### JavascriptInjector executeReturnOperationSuccess result... " + c.shown}) {
                EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                    << line << "\n"
                    << ::testing::PrintToString(lines);
            }
        });
    }
}

TEST(JavascriptBridge, AnAnswerGivenLaterReachesThePageAndNotAfterTheBridgeIsGone) {
    onFreshBus([] {
        BridgeWorld world;
        std::vector<Single<ResponseMessage>::Emitter> held;
        world.serve("slowTopic", BridgeWorld::holding(held));
        const std::uint64_t asker = world.post(envelope("cb1", "slowTopic", "{}"));
        world.post(envelope("cb2", "slowTopic", "{}"));
        EXPECT_TRUE(world.scripts().empty());
        held.at(0).onSuccess(ResponseMessage("cb1", "later"));
        EXPECT_EQ(world.page.heardBy(asker),
                  Lines{"executeReturnOperationSuccess('cb1', 'later')"});

        world.injector.reset();
        held.at(1).onSuccess(ResponseMessage("cb2", "too late"));
        EXPECT_EQ(world.scripts().size(), 1u);
    });
}

// A page that reloads while its request is pending asks again with the same id in its new
// document; the answer meant for the first document must not settle the second's request.
TEST(JavascriptBridge, AnAnswerReachesOnlyTheDocumentThatAskedAndEventsThePageShown) {
    onFreshBus([] {
        BridgeWorld world;
        std::vector<Single<ResponseMessage>::Emitter> held;
        world.serve("slowTopic", BridgeWorld::holding(held));
        world.serve("SET_ID_OPEN_APPLICATION", BridgeWorld::answering("{}"));
        world.injector->appLoadFinish("app1");
        const std::uint64_t first = world.post(envelope("op-1", "slowTopic", "{}"));
        world.view.navigate(PlayedPage::kUrl);
        const std::uint64_t second = world.post(envelope("op-1", "slowTopic", "{}"));
        ASSERT_EQ(held.size(), 2u);

        // The first document's answer arrives while the second shows: dropped, never run there.
        world.log.log().clear();
        held[0].onSuccess(ResponseMessage("op-1", "for the first document"));
        world.queue.runUntilIdle();
        EXPECT_TRUE(world.scripts().empty());
        EXPECT_EQ(world.log->lines().back(),
                  "Bridge: dropped the answer to request op-1 of "
                  "document 1: the page now shows document 2");
        held[1].onSuccess(ResponseMessage("op-1", "for the second"));
        // Each answer went to the document that asked: the first had gone.
        EXPECT_EQ(world.page.refusedBy(first),
                  Lines{"executeReturnOperationSuccess('op-1', 'for the first document')"});
        EXPECT_EQ(world.page.heardBy(second),
                  Lines{"executeReturnOperationSuccess('op-1', 'for the second')"});

        // Events are not bound to a document: they go to the page that shows.
        world.event(BridgeWorld::eventHeaders("xxx", "ping"), "p");
        EXPECT_EQ(world.page.heardBy(second).back(), "_onEvent_('ping', 'p')");
    });
}

// The document travels with the request: a message handled after its page went on to the next
// document (the host busy meanwhile) is that first document's, whether its topic answers at once
// or later, and whatever the view shows when the answer leaves.
TEST(JavascriptBridge, ARequestIsAnsweredForTheDocumentThatPostedItWhenHandledLate) {
    onFreshBus([] {
        BridgeWorld world;
        std::vector<Single<ResponseMessage>::Emitter> held;
        world.serve("slowTopic", BridgeWorld::holding(held));
        world.serve("quickTopic", BridgeWorld::answering("at once"));
        // Posted and left for the main loop, which is busy until the page has moved on.
        const auto post = [&](const std::string& id, const std::string& topic) {
            ASSERT_TRUE(world.view.postMessage("_tarvoBridge_",
                                               platform::JsValue::string(envelope(id, topic, ""))));
        };
        const std::uint64_t first = world.view.document();
        post("op-1", "slowTopic");
        post("op-2", "quickTopic");
        world.view.navigate(PlayedPage::kUrl);
        const std::uint64_t second = world.view.document();
        post("op-3", "slowTopic");
        world.queue.runUntilIdle();
        ASSERT_EQ(held.size(), 2u);
        // op-2 was answered at once, in the handler, and still not for the document shown.
        EXPECT_TRUE(world.scripts().empty());
        held[1].onSuccess(ResponseMessage("op-3", "second"));
        held[0].onSuccess(ResponseMessage("op-1", "first"));
        world.queue.runUntilIdle();
        EXPECT_EQ(world.page.refusedBy(first),
                  (Lines{"executeReturnOperationSuccess('op-2', 'at once')",
                         "executeReturnOperationSuccess('op-1', 'first')"}));
        EXPECT_EQ(world.page.heardBy(second),
                  Lines{"executeReturnOperationSuccess('op-3', 'second')"});
        for (const char* id : {"op-1", "op-2"}) {
            EXPECT_TRUE(world.log->contains("Bridge: dropped the answer to request " +
                                            std::string(id) +
                                            " of document 1: the page now shows document 2"))
                << id;
        }
    });
}

// A page call that fails in the page is an error line naming the page function and the call's
// id, the page's exception hidden; a script the view did not run has the view's line alone.
TEST(JavascriptBridge, APageCallThatFailsIsAnErrorLineAndOneNotRunOnlyTheViewsLine) {
    onFreshBus([] {
        BridgeWorld world;
        world.serve("topic", BridgeWorld::answering("r"));
        const std::string thrown =
            "ReferenceError: Can't find variable: executeReturnOperationSuccess";
        // The second answer finds a document without the view's guard.
        int answers = 0;
        world.page.respond([&](const std::string& script) {
            platform::headless::HeadlessWebView::Outcome outcome;
            if (script.starts_with("executeReturnOperationSuccess")) {
                outcome.error = ++answers == 1 ? foundation::Failure("JavaScriptException", thrown)
                                               : platform::WebView::noDocumentGuard();
            }
            return outcome;
        });
        world.post(envelope("cb1", "topic", "{}"));
        world.injector->nativeToJs("ping", "p");  // the page's _onEvent_ runs
        world.post(envelope("cb2", "topic", "{}"));
        world.queue.runUntilIdle();
        auto errors = world.log->entries();
        std::erase_if(errors, [](const auto& entry) {
            return entry.first != platform::LogLevel::error;
        });
        EXPECT_EQ(errors,
                  (std::vector<std::pair<platform::LogLevel, std::string>>{
                      {platform::LogLevel::error,
                       "Bridge: the page's executeReturnOperationSuccess for cb1 failed: "
                       "JavaScriptException: " +
                           hidden(thrown)},
                      {platform::LogLevel::error,
                       "Bridge: the page's executeReturnOperationSuccess for cb2 was not run: "
                       "the document shown has no guard, the web view's scripts did not run "
                       "in it"}}));

        world.view.navigate("https://elsewhere.example/");
        world.log.log().clear();
        world.injector->nativeToJs("ping", "p");
        world.queue.runUntilIdle();
        EXPECT_FALSE(world.log->contains("Bridge:"));
        EXPECT_TRUE(world.log->contains("WebView: a script for the page was not run"));
    });
}

TEST(JavascriptBridge, BlankRefusedAndUnservedMessagesReachNoTopic) {
    onFreshBus([] {
        BridgeWorld world;
        world.serve("known", BridgeWorld::answering("r"));

        for (const char* blank : {"", "   ", "\t\n", "\u00a0 "}) world.post(blank);
        EXPECT_EQ(world.log->lines(), Lines{"#### JavascriptInjector init begins..."});

        const struct {
            std::string text;
            std::string failure;
        } refused[] = {
            {"not json", "JsonDecodingFailure: "},
            {R"({"identifierFunction":"a","operationName":"known"})", "MissingFieldFailure: "},
            {R"({"operationName":"known","operationParameters":""})", "MissingFieldFailure: "},
            {R"({"identifierFunction":"a","operationName":"known","operationParameters":"","x":1})",
             "JsonDecodingFailure: "},
        };
        for (const auto& c : refused) {
            world.log.log().clear();
            world.post(c.text);
            const Lines lines = world.log->lines();
            ASSERT_EQ(lines.size(), 4u) << c.text;
            EXPECT_EQ(lines[0], "#### Colocando mensaje en el bus...");
            EXPECT_EQ(lines[2], "#### Colocando mensaje en el bus ends...");
            // The reader's failure, by its type.
            EXPECT_EQ(lines[3].rfind("#### " + c.failure, 0), 0u) << lines[3];
        }
        EXPECT_TRUE(world.requests.empty());
        EXPECT_TRUE(world.scripts().empty());

        // The bus's refusal shows its message.
        world.log.log().clear();
        world.post(envelope("cb9", "nobodyServesThis", "{}"));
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
            R"(#### SET_ID_OPEN_APPLICATION ZuriRuvuvuziVuvazuza... ResponseMessage(id=SET_ID_OPEN_APPLICATIONXXXXX0001, result={"response":)" +
            hidden("true") + "}, error=null)"));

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
        EXPECT_EQ(world.log->lines().back().rfind("#### Failure: ", 0), 0u)
            << world.log->lines().back();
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
            {BridgeWorld::eventHeaders("other", "ping"),
             "p",
             {},
             "####  BusFacade listening, " + hidden("p")},
            {BridgeWorld::eventHeaders("XXX", "ping"),
             "p",
             {},
             "####  BusFacade listening, " + hidden("p")},
            {R"({"instanceId":"xxx","extra":true})",
             "p",
             {},
             "####  BusFacade listening, " + hidden("p")},
            {R"({"instanceId":"xxx","eventName":"e","more":1})",
             "it's",
             {R"(_onEvent_('e', 'it\'s'))"},
             "####  BusFacade listening, " + hidden("it's")},
            {std::nullopt, "p", {"nativeToJavascript('null')"}, "null"},
            {"[1]", "p", {"nativeToJavascript('null')"}, "null"},
            {BridgeWorld::eventHeaders("xxx", "e"),
             std::nullopt,
             {"nativeToJavascript('null')"},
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
                         "####  BusFacade listening, " + hidden("p")}));
    });
}

TEST(JavascriptBridge, PrivateTrafficShowsOnlyLengthsAndHashesInTheLog) {
    onFreshBus([] {
        BridgeWorld world;
        const std::string token = R"({"accessToken":"tok-123"})";
        world.serve("login", BridgeWorld::answering(token));
        world.serve("SET_ID_OPEN_APPLICATION", BridgeWorld::answering("{}"));
        world.injector->appLoadFinish("app1");
        const std::uint64_t asker = world.post(envelope(
            "cb1", "login", R"({\"username\":\"ana\",\"password\":\"s3cret\"})"));
        world.event(BridgeWorld::eventHeaders("xxx", "responseRecharge"), R"({"folio":"F-77"})");
        world.event(BridgeWorld::eventHeaders("xxx", "sendBootInformation"), R"({"curp":"C-9"})");

        // The page gets everything ...
        EXPECT_EQ(world.page.heardBy(asker),
                  (Lines{R"(executeReturnOperationSuccess('cb1', '{"accessToken":"tok-123"}'))",
                         R"(_onEvent_('responseRecharge', '{"folio":"F-77"}'))",
                         R"(_onEvent_('sendBootInformation', '{"curp":"C-9"}'))"}));
        // ... the log only markers, ids, lengths and hashes.
        for (const char* secret : {"s3cret", "ana", "tok-123", "F-77", "C-9", "accessToken"}) {
            EXPECT_FALSE(world.log->contains(secret)) << secret;
        }
        EXPECT_TRUE(
            world.log->contains("#### JsInteractor onResultSuccess cb1 #### " + hidden(token)));
        EXPECT_TRUE(world.log->contains("#### IOS #### nativeToJs 2 payload... " +
                                        hidden(R"({"folio":"F-77"})")));
        EXPECT_TRUE(world.log->contains("#### IOS #### nativeToJs 2 eventName... responseRecharge"));
    });
}

// An event's payload is a peer's data whatever its keys: a one-time code as a number, or a
// phone number under a key that reads like an id, reaches the page and no line.
TEST(JavascriptBridge, AnEventsPayloadReachesNoLine) {
    onFreshBus([] {
        BridgeWorld world;
        world.serve("SET_ID_OPEN_APPLICATION", BridgeWorld::answering("{}"));
        world.injector->appLoadFinish("app1");
        for (const std::string payload : {R"({"code":662901})", R"({"id":5512349876})",
                                          R"({"id":"5512349876","status":"ok"})"}) {
            world.log.log().clear();
            world.event(BridgeWorld::eventHeaders("xxx", "miEvento"), payload);
            EXPECT_EQ(world.scripts().back(), "_onEvent_('miEvento', '" + payload + "')");
            EXPECT_EQ(world.log->lines(),
                      (Lines{"#### BusFacade listening, xxx == xxx",
                             "#### JavascriptPresenter onEvent... miEvento",
                             "#### JavascriptPresenter onEvent... " + hidden(payload),
                             "#### IOS #### nativeToJs 2 eventName... miEvento",
                             "#### IOS #### nativeToJs 2 payload... " + hidden(payload),
                             "####  BusFacade listening, " + hidden(payload)}));
        }
    });
}

// A failed call's line shows the failure's message ("null" without one): the library's own
// words as written, what a backend wrote only as its length and hash.
TEST(JavascriptBridge, AFailedCallShowsTheFailuresMessage) {
    onFreshBus([] {
        BridgeWorld world;
        // A handler's failure that its subscriber passes on fails the page's call at once.
        foundation::Failure refusal;
        bus::Bus::bus().subscribe(
            "miTopico",
            [&refusal](const RequestMessage&) -> Single<ResponseMessage> { throw refusal; },
            [](const foundation::Failure& thrown) { throw thrown; });
        auto forms = privacy::testing::failureForms();
        forms.push_back(
            {"WithAMadeMessage",
             foundation::madeFailure("BadResponse", "HTTP {} on {}: {}", 409, token("createUser"),
                                     json(R"({"error":"E409","message":"Ana ya tiene cuenta"})")),
             R"(HTTP 409 on createUser: {"error":"E409","message":")" +
                 hidden("Ana ya tiene cuenta") + "\"}",
             ""});
        for (const auto& form : forms) {
            refusal = form.failure;
            world.log.log().clear();
            world.post(envelope("cb1", "miTopico", "{}"));
            EXPECT_EQ(world.log->lines().back(), "#### BusFacade publish exception " + form.message)
                << form.what;
        }
        EXPECT_FALSE(world.log->contains("Ana"));
        EXPECT_TRUE(world.scripts().empty());
    });
}

}  // namespace
}  // namespace tarvo::viewframe::testing
