// The minimal bridge's calls into the page, its dispatcher's refusals, its answer handlers and
// the native operations, over a headless web view, with the lines they print.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MinimalWorld.hpp"
#include "bus/core/domain/MadeAnswer.hpp"
#include "foundation/MadeFailure.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::minimalviewframe::testing {
namespace {

// Compares whole lines, so extra text before or after the expected words makes it false. Where
// just part of a line is known, such as a marker followed by a hidden value, the tests use
// `log->contains` instead.
bool hasLine(const MinimalWorld& world, const std::string& line) {
    for (const auto& l : world.log->lines()) {
        if (l == line) return true;
    }
    return false;
}

// The public calls as a host makes them, with no page message behind them: each is for the
// document shown.
TEST(MinimalPageCalls, EachCallEvaluatesItsTextWithEveryValueInsideItsLiteral) {
    onFreshBus([] {
        // The path holds an apostrophe, double quotes and a final backslash. `redirect` takes an
        // object rather than a quoted string, so the path is escaped once, as JSON: `"2"\` becomes
        // `\"2\"\\`, while the apostrophes stay as they are.
        MinimalWorld world(std::string(R"(/start?a='1'&b="2"\)"));
        auto& bridge = *world.injector;
        EXPECT_TRUE(bridge.goBackMicroAppAction());
        bridge.appLoadFinish("app-1");
        EXPECT_TRUE(bridge.executeReturnOperationSuccess("7", std::string("OK")));
        // An absent result still produces a call, with the text 'null' in the literal. A failure
        // without a message is treated alike: its JSON holds the string "null", not a JSON null.
        bridge.executeReturnOperationSuccess("7", std::optional<std::string>());
        bridge.executeReturnOperationFailed("7", Failure(std::nullopt));
        // The reason passes through two layers, a JSON string and then a single-quoted script
        // literal. The newline becomes `\n` in the JSON, and the literal doubles that backslash to
        // `\\n`. U+2028 ends up with a single backslash, so it is the literal layer that escapes
        // it. The id meets the literal layer alone: `o'1` becomes `o\'1`.
        bridge.executeReturnOperationFailed("o'1", Failure(std::string("línea\nnueva \u2028")));
        EXPECT_TRUE(bridge.nativeToJs("setOTP", "null"));
        // An empty event name or an empty payload is refused with false and a log line, and
        // evaluates nothing. The text "null" in the call before is an ordinary payload and goes
        // through.
        EXPECT_FALSE(bridge.nativeToJs("setOTP", ""));
        EXPECT_FALSE(bridge.nativeToJs("", "x"));
        EXPECT_TRUE(bridge.nativeToJs("alert('x')"));
        // The text is passed on as it stands, without being read as JSON: `\c` is no valid JSON
        // escape, yet it arrives with its backslash doubled for the literal. The double quotes
        // need no escape inside single quotes.
        bridge.jsToNative(R"({"a":"b\c"})");
        bridge.getpaymentServicesConfig("p1", std::string(R"(abc "quoted")"));
        // An empty configuration and an absent one both take the failure path. The message is
        // itself a JSON text, `{"msg":"404"}`, so its quotes are escaped once as part of the outer
        // JSON, and those backslashes are doubled again for the literal.
        bridge.getpaymentServicesConfig("p2", std::string());
        bridge.getpaymentServicesConfig("p3", std::nullopt);
        // The whole list is compared, so order and count matter too: fourteen calls were made and
        // twelve scripts are expected, because the two `nativeToJs` calls with an empty argument
        // must leave no trace here.
        EXPECT_EQ(world.scripts(),
                  (Lines{
                      "goBackAction()",
                      R"(redirect({"key":"/start?a='1'&b=\"2\"\\"}))",
                      "executeReturnOperationSuccess('7','OK')",
                      "executeReturnOperationSuccess('7','null')",
                      R"(executeReturnOperationFailed('7','{"message":"null"}');)",
                      R"(executeReturnOperationFailed('o\'1','{"message":"línea\\nnueva \u2028"}');)",
                      "javascript:_onEvent_('setOTP', 'null');",
                      R"(nativeToJavascript('alert(\'x\')'))",
                      R"(nativeToJavascript('{"a":"b\\c"}'))",
                      R"(executeReturnOperationSuccess('p1','{"data":"abc \\"quoted\\""}'))",
                      R"(executeReturnOperationFailed('p2','{"message":"{\\"msg\\":\\"404\\"}"}');)",
                      R"(executeReturnOperationFailed('p3','{"message":"{\\"msg\\":\\"404\\"}"}');)",
                  }));
        EXPECT_TRUE(hasLine(world, "#### JavascriptInjector goBackMicroAppAction"));
        // What the page reports and the start path are outside text.
        EXPECT_TRUE(hasLine(world, "appLoadFinish ejecutado " + hidden("app-1") + " -- " +
                                       hidden(R"(/start?a='1'&b="2"\)")));
        // The two markers run together on one line without a separator. "OK" is hidden here
        // because it came in through the public call; the bridge's own "OK" for closeActivity is
        // shown in the next test.
        EXPECT_TRUE(hasLine(world, "#### executeReturnOperationSuccess ****"
                                   "#### executeReturnOperationSuccess  " + hidden("OK")));
        EXPECT_TRUE(hasLine(world, "#### executeReturnOperationFailed ****"));
        EXPECT_TRUE(hasLine(world, "#### IOS :::: nativeToJs  eventName isNullOrEmpty"));
        EXPECT_TRUE(hasLine(world, "#### IOS :::: nativeToJs  payload isNullOrEmpty"));
        EXPECT_TRUE(hasLine(world, "--- getpaymentServicesConfig IOS---"));
        EXPECT_TRUE(hasLine(world, "#### getpaymentServicesConfig IOS null"));
    });
}

// The success call's line shows what the library made: closeActivity's own "OK", an answer the
// library wrote and the members it stamped on the records it keeps. The same texts from a host,
// or handed to the public call, stay hidden.
TEST(MinimalPageCalls, TheSuccessLineShowsWhatTheLibraryMade) {
    const std::string yes = R"({"response":true})";
    const std::string records = R"([{"idApp":"A1","date":1700000000001,"data":"Ana"}])";
    // Static storage lets the nested handler lambdas use this array without capturing it, and
    // keeps it alive for as long as a handler may run.
    static constexpr std::string_view kDate[] = {"date"};
    // Wraps the text in a `MadeAnswer` under the request's own id. `MinimalWorld::answering` can
    // send the very same text as a plain `ResponseMessage`, so a difference in the log line comes
    // from how the answer was made and not from what it says.
    const auto madeAnswer = [](std::string result) -> bus::Handler {
        return [result](const RequestMessage& request) {
            return Single<ResponseMessage>::just(bus::MadeAnswer::make(request.id(), result));
        };
    };
    // Marks just the members named in `kDate` as made by the library. The rest of the record still
    // counts as outside text, so in the expected line the date is readable while the value of
    // "data" stays hidden.
    const auto withStampedDates = [](std::string result) -> bus::Handler {
        return [result](const RequestMessage& request) {
            return Single<ResponseMessage>::just(
                bus::MadeAnswer::withMadeMembers(request.id(), result, kDate));
        };
    };
    struct Case {
        const char* name;
        bus::Handler handler;  // PAYMENT_SERVICE's; none for closeActivity
        std::string shown;
    };
    // Hiding works value by value and keeps the JSON around it: member names, brackets and the
    // "idApp" value stay readable. The hidden form of the number stands without quotes, and that
    // of the string stands between the original quotes.
    const std::string hiddenRecords = R"([{"idApp":"A1","date":)" + hidden("1700000000001") +
                                      R"(,"data":")" + hidden("Ana") + R"("}])";
    const std::vector<Case> cases = {
        {"closeActivity's own answer", nullptr, "OK"},
        {"the library's answer", madeAnswer(yes), yes},
        {"a host's same answer", MinimalWorld::answering(yes),
         R"({"response":)" + hidden("true") + "}"},
        {"kept records", withStampedDates(records),
         R"([{"idApp":"A1","date":1700000000001,"data":")" + hidden("Ana") + R"("}])"},
        {"a host's same records", MinimalWorld::answering(records), hiddenRecords},
    };
    const std::string words =
        "#### executeReturnOperationSuccess ****#### executeReturnOperationSuccess  ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new bus because `serve` subscribes a handler that captures its world,
        // and that world ends with this body. The thread is joined before `onFreshBus` returns, so
        // capturing the loop variable by reference holds.
        onFreshBus([&] {
            MinimalWorld world;
            // An empty handler selects closeActivity, which the bridge answers itself without a
            // bus topic. The other cases go through the topic that serves "paymentService".
            if (c.handler) {
                world.serve("PAYMENT_SERVICE", c.handler);
                world.post(MinimalWorld::envelope("paymentService", "{}"));
            } else {
                world.post(MinimalWorld::envelope("closeActivity", "{}"));
            }
            EXPECT_TRUE(hasLine(world, words + c.shown))
                << ::testing::PrintToString(world.log->lines());
        });
    }
    // Handed to the public call, the same texts are the caller's.
    onFreshBus([&] {
        MinimalWorld world;
        world.injector->executeReturnOperationSuccess("7", records);
        EXPECT_TRUE(hasLine(world, words + hiddenRecords));
    });
}

TEST(MinimalPageCalls, TheStartPathRedirectNeedsAPathAndTakesAnEmptyOne) {
    onFreshBus([] {
        // Without a path `appLoadFinish` still logs, with "null" in the path's place, but
        // evaluates no script.
        MinimalWorld none;
        none.injector->appLoadFinish("x");
        EXPECT_TRUE(none.scripts().empty());
        EXPECT_TRUE(hasLine(none, "appLoadFinish ejecutado " + hidden("x") + " -- null"));

        // `std::string{}` gives an optional that holds an empty string, which is not the same as
        // no path: the redirect is evaluated with an empty key. A test for emptiness in place of
        // one for presence would lose this call.
        MinimalWorld empty(std::string{});
        EXPECT_EQ(empty.injector->path(), std::string());
        empty.injector->appLoadFinish("x");
        EXPECT_EQ(empty.scripts(), Lines{R"(redirect({"key":""}))"});
    });
}

TEST(MinimalPageCalls, OnlyUnreadableEnvelopesAndUnknownNamesLeaveTheDispatcher) {
    onFreshBus([] {
        // `post` returns what `manager` threw. Function names are matched exactly, so a capital
        // letter or a trailing space makes "login" unknown.
        MinimalWorld world;
        // The page gets the name back as it sent it; the line shows it only when it is a token.
        for (const auto& [name, line] : std::vector<std::pair<std::string, std::string>>{
                 {"Login", "Login"}, {"login ", hidden("login ")}, {"", "<0 bytes>"}}) {
            EXPECT_EQ(world.post(MinimalWorld::envelope(name, "{}")),
                      "La funcion '" + name + "' no esta soportada");
            EXPECT_TRUE(hasLine(world, "La funcion '" + line + "' no esta soportada")) << line;
        }
        // These envelopes are written by hand because `MinimalWorld::envelope` writes all the
        // members and no others. The position in the second message belongs to this exact text, so
        // changing an earlier value would change the expected number as well.
        EXPECT_EQ(world.post(R"({"functionName":"login","args":"{}"})"),
                  "Field 'operationId' is required, but it was missing");
        EXPECT_EQ(world.post(R"({"functionName":"login","args":"{}","operationId":"1","x":1})"),
                  "Invalid JSON at 59: Encountered an unknown key x");
        EXPECT_TRUE(world.post("not json").has_value());
        // A refusal leaves `manager` as an exception and is not turned into a failure call: the
        // page is told nothing through a script.
        EXPECT_TRUE(world.scripts().empty());
    });
}

TEST(MinimalPageCalls, AnswersAreEvaluatedInArrivalOrderWhileTheBridgeLivesAndDroppedAfter) {
    onFreshBus([] {
        MinimalWorld world;
        // Keeps copies of the requests so the test can answer them later and out of order. The
        // handler returns a `Single` that stays pending, which leaves `request.emitter()` as the
        // way to answer.
        std::vector<RequestMessage> held;
        world.serve("GET_FAVORITES", [&](const RequestMessage& request) {
            held.push_back(request);
            return Single<ResponseMessage>::pending().first;
        });
        const std::string args = R"({"userId":"u","idApp":"a"})";
        world.post(MinimalWorld::envelope("getFavorites", args, "same"));
        world.post(MinimalWorld::envelope("getFavorites", args, "same"));
        world.post(MinimalWorld::envelope("getFavorites", args, "gone"));
        ASSERT_EQ(held.size(), 3u);
        EXPECT_TRUE(world.scripts().empty());
        // The second request is answered first and its script comes first. Two requests share the
        // id "same" and the responses carry the unrelated id "17", so neither id picks the waiting
        // request: the emitter does. A second answer to a request already answered, "again", adds
        // no script.
        held[1].emitter().onNext(ResponseMessage("17", "[2]"));
        held[0].emitter().onNext(ResponseMessage("17", std::nullopt, Failure(std::nullopt)));
        held[0].emitter().onNext(ResponseMessage("17", "again"));
        EXPECT_EQ(world.heard(),
                  (Lines{"executeReturnOperationSuccess('same','[2]')",
                         R"(executeReturnOperationFailed('same','{"message":"null"}');)"}));

        // Ends the bridge while the view and the page live on. The request still held can be
        // answered without reaching the destroyed bridge: the script count stays at two and the
        // drop is logged.
        world.injector.reset();
        held[2].emitter().onNext(ResponseMessage("17", "[3]"));
        EXPECT_EQ(world.scripts().size(), 2u);
        EXPECT_TRUE(world.log->contains("answer of operation " + hidden("gone") + " dropped"));
    });
}

// A page that goes to another page of its app while its requests are pending asks again with
// the same ids there; answers and failures meant for the first document reach none.
TEST(MinimalPageCalls, AnAnswerReachesOnlyTheDocumentThatAsked) {
    onFreshBus([] {
        MinimalWorld world;
        std::vector<RequestMessage> held;
        world.serve("GET_FAVORITES", [&](const RequestMessage& request) {
            held.push_back(request);
            return Single<ResponseMessage>::pending().first;
        });
        const std::string args = R"({"userId":"u","idApp":"a"})";
        world.post(MinimalWorld::envelope("getFavorites", args, "op-1"));
        world.post(MinimalWorld::envelope("getFavorites", args, "op-2"));
        // `asker` is overwritten with each message handled, so the first document's number has to
        // be saved before the page navigates and posts again.
        const std::uint64_t first = world.asker;
        world.view.navigate("https://app.example/detail.html");
        world.post(MinimalWorld::envelope("getFavorites", args, "op-1"));
        const std::uint64_t second = world.asker;
        ASSERT_EQ(held.size(), 3u);

        // The first document's answers arrive while the second shows: dropped, never run there.
        world.log.log().clear();
        held[0].emitter().onNext(ResponseMessage("17", "[1]"));
        held[1].emitter().onNext(ResponseMessage("17", std::nullopt, Failure(std::nullopt)));
        // Draining the main queue first makes the check for no scripts meaningful, since a script
        // still waiting there would otherwise go unnoticed.
        world.queue.runUntilIdle();
        EXPECT_TRUE(world.scripts().empty());
        // The answers' own lines come first: the page is what drops them.
        auto bridgeLines = world.log->lines();
        // Works on a copy of the captured lines and keeps those from the page side, still in
        // order, so that the exact comparison does not depend on what the answer handlers print.
        std::erase_if(bridgeLines,
                      [](const std::string& line) { return !line.starts_with("Bridge:"); });
        EXPECT_EQ(bridgeLines,
                  (Lines{"Bridge: dropped the answer to request op-1 of document 1: the page now "
                         "shows document 2",
                         "Bridge: dropped the answer to request op-2 of document 1: the page now "
                         "shows document 2"}));
        // This request has the same operation id, "op-1", as the first one, whose answer was
        // dropped. Its own answer still gets through, because the document that asked is part of
        // the match as well as the id.
        held[2].emitter().onNext(ResponseMessage("17", "[2]"));
        // Each went to the document that asked, which had gone.
        EXPECT_EQ(world.page.refusedBy(first),
                  (Lines{"executeReturnOperationSuccess('op-1','[1]')",
                         R"(executeReturnOperationFailed('op-2','{"message":"null"}');)"}));
        EXPECT_EQ(world.page.heardBy(second), Lines{"executeReturnOperationSuccess('op-1','[2]')"});
    });
}

// A message handled after its page went on to the next document (the host busy meanwhile): an
// answer the bridge gives at once is for the document that posted the message as well.
TEST(MinimalPageCalls, AnAnswerGivenAtOnceIsForTheDocumentThatPostedTheMessage) {
    onFreshBus([] {
        MinimalWorld world;
        // getQueryBalance suits this test because the bridge answers it without a bus handler, so
        // the answer is produced during the handling itself and leaves no pending request to wait
        // for.
        const auto balance = platform::JsValue::string(MinimalWorld::envelope(
            "getQueryBalance", R"({"key":"k","tagJsonArrayString":"[]"})", "op-1"));
        // Posted and left for the main loop, which is busy until the page has moved on.
        const std::uint64_t first = world.view.document();
        // Posts straight to the view, because `world.post` returns with the message already
        // handled. Here the message has to stay queued until after `navigate`, so that it is
        // handled while document 2 shows but belongs to document 1.
        ASSERT_TRUE(world.view.postMessage("minimal", balance));
        world.view.navigate("https://app.example/detail.html");
        world.queue.runUntilIdle();
        EXPECT_TRUE(world.scripts().empty());
        EXPECT_TRUE(
            world.log->contains("Bridge: dropped the answer to request op-1 of document 1: "
                                "the page now shows document 2"));

        // Posts the same message again with no navigation in between. What the current document
        // hears now is exactly what the first one should have been sent, so the two lists can be
        // compared without spelling out the answer.
        ASSERT_TRUE(world.view.postMessage("minimal", balance));
        world.queue.runUntilIdle();
        const Lines heard = world.page.heardBy(world.view.document());
        // The answer given at once went to the first document, which had gone.
        EXPECT_EQ(world.page.refusedBy(first), heard);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_TRUE(heard[0].starts_with("executeReturnOperationSuccess('op-1',"));
    });
}

TEST(MinimalPageCalls, AProfileBirthDateThatIsNoNumberIsOneFailureAndNothingPublished) {
    struct Case {
        const char* birthDate;  // null: left out
        const char* published;  // null: nothing published
    };
    // The text must be an integer from start to end. A sign is accepted, and "+7" is published as
    // 7; a leading space, a fraction, trailing letters or an empty string fail. Leaving the member
    // out is no failure: the request is published with null.
    const std::vector<Case> cases = {{"123", "123"}, {"-5", "-5"}, {"+7", "7"},
                                     {"12a", nullptr}, {"", nullptr}, {" 123", nullptr},
                                     {"1.5", nullptr}, {nullptr, "null"}};
    onFreshBus([&] {
        MinimalWorld world;
        world.serve("createProfile", MinimalWorld::answering("{}"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.birthDate ? c.birthDate : "(none)");
            // The cases share one world. The recorded requests can be cleared, but what the page
            // heard accumulates, so the test counts from `before` and expects one more answer per
            // case, whether success or failure.
            world.requests.clear();
            const auto before = world.heard().size();
            const std::string args = c.birthDate
                                         ? std::string(R"({"curp":"CURP-XEXX010101","birthDate":")") +
                                               c.birthDate + "\"}"
                                         : R"({"curp":"CURP-XEXX010101"})";
            world.post(MinimalWorld::envelope("createProfile", args));
            ASSERT_EQ(world.heard().size(), before + 1);
            if (c.published) {
                ASSERT_EQ(world.requests.size(), 1u);
                // The birth date arrives as a string and is published as a bare number or null.
                // Searching up to the following comma keeps a longer number from matching:
                // `"birthDate":7,` is not found in `"birthDate":75,`.
                EXPECT_NE(world.requests[0].find(std::string(R"("birthDate":)") + c.published + ","),
                          std::string::npos);
                EXPECT_EQ(world.heard().back(), "executeReturnOperationSuccess('op-7','{}')");
            } else {
                // The number is read before anything is published, so a bad one costs no request
                // on the bus. The page gets a failure whose message is "null", with no hint of the
                // rejected text.
                EXPECT_TRUE(world.requests.empty());
                EXPECT_EQ(world.heard().back(),
                          R"(executeReturnOperationFailed('op-7','{"message":"null"}');)");
            }
        }
        // The arguments and the birth date show as their length only (a short value is looked
        // for outside the hidden forms, whose hash may spell it).
        for (const auto& line : world.log->lines()) {
            EXPECT_EQ(line.find("CURP-XEXX010101"), std::string::npos) << line;
            EXPECT_EQ(platform::headless::shownPartOf(line).find("12a"), std::string::npos) << line;
        }
        EXPECT_TRUE(world.log->contains("#### JavascriptInjector processCreateProfileRequest "));
        EXPECT_TRUE(hasLine(world, "#### JavascriptInjector processCreateProfileRequest username null"));
        EXPECT_TRUE(hasLine(world, "birthDate:null"));
    });
}

TEST(MinimalPageCalls, CloseActivityAnswersOkFirstThenDismissesOrPops) {
    auto environment = std::make_shared<platform::ui::ScreenEnvironment>();
    const auto host = [&] {
        return std::make_shared<platform::ui::ViewController>(*platform::ui::Coder::empty(),
                                                              environment);
    };
    struct Case {
        bool withRoot;
        bool disableTopBar;
        std::optional<std::string> failure;
        Lines calls;
        std::string line;
    };
    // With a controller, `disableTopBar` decides between dismiss and popToRoot; without one
    // neither is called, whatever the flag. In the last case the fake throws before it records, so
    // its list stays empty and the failure shows only as a log line.
    const std::vector<Case> cases = {
        {true, true, std::nullopt, {"dismiss"}, "---closeActivity con dismiss ..."},
        {true, false, std::nullopt, {"popToRoot"}, "---closeActivity con popToRoot ..."},
        {false, true, std::nullopt, {}, "#### uiViewController is null"},
        {false, false, std::nullopt, {}, "#### uiViewController is null"},
        {true, true, "no presenter", {}, "#### " + hidden("no presenter")},
    };
    onFreshBus([&] {
        for (const Case& c : cases) {
            const auto root = c.withRoot ? host() : nullptr;
            MinimalWorld world(std::nullopt, root, c.disableTopBar);
            world.navigator->failure = c.failure;
            // The arguments are not JSON and closeActivity does not mind. The page hears "OK" in
            // all five cases, even with no controller or with a navigator that throws, so a failed
            // close must not turn into a second answer.
            world.post(MinimalWorld::envelope("closeActivity", "ignored"));
            EXPECT_EQ(world.heard(), Lines{"executeReturnOperationSuccess('op-7','OK')"});
            EXPECT_EQ(world.navigator->calls, c.calls);
            EXPECT_TRUE(hasLine(world, c.line)) << c.line;
            EXPECT_TRUE(hasLine(world, "Se va a cerrar el activity:" + hidden("op-7")));
        }

        // The platform's navigator pops the host's stack to its root.
        const auto first = host();
        const auto second = host();
        const auto navigation = platform::ui::NavigationController::make(first, environment);
        // Puts `second` on top of `first`, making a stack of two. Closing from `second` with the
        // top bar enabled takes the popToRoot branch, which leaves just `first`, hence the
        // expected size of 1.
        navigation->pushViewController(second, false);
        MinimalWorld world(std::nullopt, second, false, std::make_shared<ViewControllerNavigator>());
        world.post(MinimalWorld::envelope("closeActivity", "{}"));
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    });
}

TEST(MinimalPageCalls, BalanceAndMapOperationsAnswerThemselves) {
    onFreshBus([] {
        MinimalWorld world;
        // This fragment starts by closing the "appName" string that each call leaves open:
        // `{"appName":"WAZE` followed by `","originLatitude":"1"` makes one valid object. Reusing
        // it keeps the calls identical except for the app name.
        const std::string directions =
            R"(","originLatitude":"1","originLongitude":"2","destinationLatitude":"3",)"
            R"("destinationLongitude":"4","travelmode":"driving"})";
        // The value "x" is no JSON array, yet the answer is a success; leaving the member out is
        // what fails. The status here is spelled "Ok", while the map operations answer "OK", and
        // the page sees that difference.
        world.post(MinimalWorld::envelope("getQueryBalance", R"({"key":"k","tagJsonArrayString":"x"})", "b1"));
        world.post(MinimalWorld::envelope("getQueryBalance", R"({"key":"k"})", "b2"));
        // The fake returns false for WAZE. That is reported through the success call with status
        // "ERROR"; the failure call is kept for directions that throw, as in "m3" below.
        world.post(MinimalWorld::envelope("openLocation", R"({"appName":"WAZE)" + directions, "m1"));
        world.post(MinimalWorld::envelope("openLocation", R"({"appName":"GOOGLE_MAPS)" + directions, "m2"));
        // The zoom is sent as a string and reaches the map port as the integer -1. A null
        // "navigate" is accepted and arrives as an absent value, which the fake records as "null".
        world.post(MinimalWorld::envelope(
            "openLocationInWaze", R"({"latitude":"1","longitude":"2","navigate":null,"zoom":"-1"})", "w1"));
        // Set after the earlier posts, so it affects only "m3". The fake records a call before it
        // throws, which is why the failed openLocation still appears at the end of `calls`.
        world.directions->failure = "bad address";
        world.post(MinimalWorld::envelope("openLocation", R"({"appName":"MAPS)" + directions, "m3"));
        EXPECT_EQ(world.heard(),
                  (Lines{
                      R"(executeReturnOperationSuccess('b1','{"status":"Ok"}'))",
                      R"(executeReturnOperationFailed('b2','{"message":"Field \'tagJsonArrayString\' is required, but it was missing"}');)",
                      R"(executeReturnOperationSuccess('m1','{"status":"ERROR"}'))",
                      R"(executeReturnOperationSuccess('m2','{"status":"OK"}'))",
                      R"(executeReturnOperationSuccess('w1','{"status":"OK"}'))",
                      R"(executeReturnOperationFailed('m3','{"message":"bad address"}');)",
                  }));
        EXPECT_EQ(world.directions->calls,
                  (Lines{"openLocation WAZE 1 driving", "openLocation GOOGLE_MAPS 1 driving",
                         "openLocationInWaze 1 null -1", "openLocation MAPS 1 driving"}));
    });
}

TEST(MinimalPageCalls, LinesKeepTheirMarkersButNoSecret) {
    onFreshBus([] {
        MinimalWorld world;
        world.serve("login", MinimalWorld::answering(R"({"access_token":"sig-of-token"})"));
        world.serve("validateOTPT", MinimalWorld::answering(R"({"otp":"Otp-7364"})"));
        world.post(MinimalWorld::envelope("login", R"({"user":"ana","password":"Pw-secret-1"})"));
        world.post(MinimalWorld::envelope(
            "validateOTPT", R"({"userName":"ana","otp":"Otp-7364","mdn":"5512345678"})"));
        // Covers the third way in: the secrets above came from the page's arguments and from bus
        // answers, this one comes from the host. The script must carry it in full, since hiding
        // applies to the log and not to the page.
        world.injector->nativeToJs("setOTP", "Otp-7364");
        EXPECT_EQ(world.scripts().back(), "javascript:_onEvent_('setOTP', 'Otp-7364');");
        for (const auto& line : world.log->lines()) {
            for (const char* secret : {"Pw-secret-1", "sig-of-token", "Otp-7364"}) {
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(world.log->contains("reques:"));
        EXPECT_TRUE(world.log->contains(R"(#### executeReturnOperationSuccess  {"access_token":"<)"));
        EXPECT_TRUE(world.log->contains("#### IOS #### nativeToJs 2 payload... <"));
    });
}

// The failure call's line is its name alone, whatever failed and however: the reason goes to
// the page.
TEST(MinimalPageCalls, AFailedOperationsLineIsTheCallsNameAlone) {
    // Takes a whole `Failure`, where `MinimalWorld::answering` builds one from a plain reason. The
    // cases below need failures made in different ways, to show that none of them changes the log
    // line.
    const auto refusing = [](Failure reason) -> bus::Handler {
        return [reason](const RequestMessage& request) {
            return Single<ResponseMessage>::just(ResponseMessage(request.id(), std::nullopt, reason));
        };
    };
    struct Case {
        std::string what;
        const char* served;  // null: nobody serves the topic
        bus::Handler handler;
        std::string envelope;
    };
    const std::string login = MinimalWorld::envelope("login", R"({"user":"ana","password":"p"})");
    std::vector<Case> cases = {
        {"a backend's status and token", "login",
         refusing(foundation::madeFailure("BadResponse", "HTTP {} {}", 409,
                                          foundation::text::token("user_exists"))),
         login},
        {"a topic nobody serves", nullptr, {}, MinimalWorld::envelope("getProfile", "{}")},
        {"arguments that do not read", nullptr, {},
         MinimalWorld::envelope("getFavorites", R"({"userId":"u"})")},
        {"map directions that fail", nullptr, {},
         MinimalWorld::envelope("openLocation", R"({"appName":"MAPS","originLatitude":"1",)"
                                                R"("originLongitude":"2","destinationLatitude":"3",)"
                                                R"("destinationLongitude":"4","travelmode":null})")},
    };
    // Adds one login case per known form of failure, so a form added to that shared list is tested
    // here without touching this test.
    for (const auto& form : privacy::testing::failureForms()) {
        cases.push_back(
            {std::string("a refusal ") + form.what, "login", refusing(form.failure), login});
    }
    for (const Case& c : cases) {
        onFreshBus([&] {
            // The test framework keeps its trace per thread, so the label is set inside the body,
            // on the thread where the checks run.
            SCOPED_TRACE(c.what);
            MinimalWorld world;
            // Set for all the cases, though it matters just to the one that opens a map location;
            // the others never reach the directions port.
            world.directions->failure = "bad address";
            if (c.served) world.serve(c.served, c.handler);
            world.post(c.envelope);
            ASSERT_EQ(world.heard().size(), 1u);
            EXPECT_TRUE(world.heard()[0].starts_with("executeReturnOperationFailed('op-7',"));
            // Counting the matches keeps the loop from passing when the line is missing, and also
            // catches a failure logged twice.
            std::size_t found = 0;
            for (const auto& [level, line] : world.log.log().entries()) {
                if (!line.starts_with("#### executeReturnOperationFailed")) continue;
                ++found;
                EXPECT_EQ(line, "#### executeReturnOperationFailed ****");
                EXPECT_EQ(level, platform::LogLevel::error) << line;
            }
            EXPECT_EQ(found, 1u) << ::testing::PrintToString(world.log->lines());
            // Searches all the captured lines, not just the failure call's own, so a detail from
            // the reason may not slip out through another line either.
            for (const auto& line : world.log->lines()) {
                EXPECT_EQ(line.find("Perez"), std::string::npos) << line;
            }
        });
    }
}

}  // namespace
}  // namespace tarvo::minimalviewframe::testing
