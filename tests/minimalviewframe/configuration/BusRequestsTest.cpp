// The minimal bridge's bus side: what each operation publishes (topic, id, headers,
// parameters), the first-answer view, the payment-service relay and the lines printed.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bus/service/Bus.hpp"
#include "foundation/json/NumberText.hpp"
#include "minimalviewframe/configuration/MinimalFactory.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::minimalviewframe {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using Answer = MinimalFactory::Answer;

// Each thread has its own bus, so a new thread starts without handlers and takes its own away when
// it ends. The join before returning lets the body use the caller's locals by reference. An
// exception that leaves the body ends the whole process, so tests that expect a Failure catch it
// inside.
void onFreshBus(const std::function<void()>& body) {
    std::thread thread(body);
    thread.join();
}

// One publish as its handler saw it, kept as text so that a single comparison covers id, headers
// and parameters.
struct Published {
    std::string topic;
    std::string request;  // RequestMessage's text form
};

// Serves `topic` on the calling thread's bus, answering "ok:<topic>" at once.
void serveEcho(const std::string& topic, std::vector<Published>& seen) {
    // The handler outlives this call, so it copies the topic; `seen` is held by reference and must
    // live as long as anything is published on this thread.
    bus::Bus::bus().subscribe(topic, [topic, &seen](const RequestMessage& request) {
        seen.push_back({topic, request.toString()});
        // Answers through the returned Single and not through the request's emitter, repeating the
        // request's id.
        return Single<ResponseMessage>::just(ResponseMessage(request.id(), "ok:" + topic));
    });
}

std::string resultOf(const Answer& answer) {
    const auto* value = answer.value();
    return value && value->result() ? *value->result() : "<none>";
}

// Calls each operation against an echoing handler and compares both directions: the request text
// that went out and the "ok:" answer that came back.
TEST(MinimalBusRequests, EachOperationPublishesItsRecordOnItsTopicWithItsId) {
    onFreshBus([] {
        struct Row {
            // Held as a function so that nothing is published while the table is built; the topics
            // are served only after it.
            std::function<Answer()> call;
            const char* topic;
            const char* request;
        };
        // Ids are fixed per operation and not unique: payment, addMetadata and
        // sendVerificationCode all use 8, and externalValidation shares 11 with
        // executeViewFunctionality. Absent parameters print as `null`, an empty text as nothing,
        // and text given to paymentService passes through without being parsed.
        const std::vector<Row> rows = {
            {[] { return MinimalFactory::login("ana", "pw\"1"); }, "login",
             R"(RequestMessage(id=1, headers=null, parameters={"username":"ana","password":"pw\"1","device":null}))"},
            {[] { return MinimalFactory::getUserInfo(); }, "getUserInfo",
             "RequestMessage(id=2, headers=null, parameters=null)"},
            {[] { return MinimalFactory::createUser("5512345678", "pw"); }, "createUser",
             R"(RequestMessage(id=7, headers=null, parameters={"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,"phoneNumber":"5512345678","device":null,"password":"pw","username":null,"confirmationCode":null}))"},
            {[] { return MinimalFactory::createUserConfirmation("ana", "123"); }, "createUser",
             R"(RequestMessage(id=7, headers=null, parameters={"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,"phoneNumber":null,"device":null,"password":null,"username":"ana","confirmationCode":"123"}))"},
            {[] { return MinimalFactory::changePassword("a", "b"); }, "changePassword",
             R"(RequestMessage(id=4, headers=null, parameters={"previousPassword":"a","newPassword":"b","device":null}))"},
            {[] { return MinimalFactory::forgotPassword("ana", std::nullopt, std::nullopt); },
             "forgotPassword",
             R"(RequestMessage(id=5, headers=null, parameters={"username":"ana","question":null,"answer":null}))"},
            {[] { return MinimalFactory::confirmForgotPassword("ana", "pw", "9"); },
             "confirmForgotPassword",
             R"(RequestMessage(id=6, headers=null, parameters={"username":"ana","password":"pw","confirmationCode":"9"}))"},
            {[] {
                 // The two references sit side by side as arguments: the absent one must come out
                 // as `"reference":null` and the "r" as refNumber, so swapping them would show.
                 return MinimalFactory::payment("t1", "10.5", std::nullopt, "r", "c", "m");
             },
             "payment",
             R"(RequestMessage(id=8, headers=null, parameters={"transactionId":"t1","amount":"10.5","reference":null,"refNumber":"r","concept":"c","merchantId":"m"}))"},
            {[] { return MinimalFactory::addMetadata("k", "v"); }, "addMetadataToProfile",
             R"(RequestMessage(id=8, headers=null, parameters={"key":"k","value":"v"}))"},
            {[] { return MinimalFactory::queryMetadata(std::nullopt); }, "queryMetadataFromProfile",
             R"(RequestMessage(id=8, headers=null, parameters={"key":null}))"},
            {[] { return MinimalFactory::paymentService("not json", "op1"); }, "PAYMENT_SERVICE",
             "RequestMessage(id=8, headers=null, parameters=not json)"},
            {[] { return MinimalFactory::getProfile(); }, "getProfile",
             "RequestMessage(id=2, headers=null, parameters=null)"},
            {[] { return MinimalFactory::sendVerificationCode("ana"); }, "sendVerificationCode",
             R"(RequestMessage(id=8, headers=null, parameters={"username":"ana"}))"},
            {[] { return MinimalFactory::getUserInfoComplete(); }, "getUserInfoComplete",
             "RequestMessage(id=10, headers=null, parameters=null)"},
            {[] { return MinimalFactory::externalValidation("c1", R"({"a":1})"); },
             "externalValidation",
             R"(RequestMessage(id=11, headers=null, parameters={"configId":"c1","json":"{\"a\":1}"}))"},
            {[] { return MinimalFactory::executeViewFunctionality(""); }, "EXECUTE_Minimal_View",
             "RequestMessage(id=11, headers=null, parameters=)"},
            {[] { return MinimalFactory::generateOTPT("55"); }, "generateOTPT",
             R"(RequestMessage(id=13, headers=null, parameters={"mdn":"55"}))"},
            {[] { return MinimalFactory::addFavorites("u", "a", "{}", "f1"); }, "ADD_FAVORITES",
             R"(RequestMessage(id=15, headers=null, parameters={"userId":"u","idApp":"a","data":"{}","id":"f1"}))"},
            {[] { return MinimalFactory::removeFavorites("u", "a", "f1"); }, "REMOVE_FAVORITES",
             R"(RequestMessage(id=16, headers=null, parameters={"userId":"u","idApp":"a","id":"f1"}))"},
            {[] { return MinimalFactory::getFavorites("u", "a", 0); }, "GET_FAVORITES",
             R"(RequestMessage(id=17, headers=null, parameters={"userId":"u","idApp":"a","limit":0}))"},
            {[] { return MinimalFactory::addRecent("u", "a", "d", "r1"); }, "ADD_RECENT",
             R"(RequestMessage(id=18, headers=null, parameters={"userId":"u","idApp":"a","data":"d","id":"r1"}))"},
            {[] { return MinimalFactory::removeRecent("u", "a", "r1"); }, "REMOVE_RECENT",
             R"(RequestMessage(id=19, headers=null, parameters={"userId":"u","idApp":"a","id":"r1"}))"},
            {[] { return MinimalFactory::getRecent("u", "a", 3); }, "GET_RECENT",
             R"(RequestMessage(id=20, headers=null, parameters={"userId":"u","idApp":"a","limit":3}))"},
            {[] { return MinimalService().validateOTPT("{}"); }, "validateOTPT",
             "RequestMessage(id=14, headers=null, parameters={})"},
        };
        // Declared ahead of the handlers, which write into it by reference for as long as this
        // body publishes.
        std::vector<Published> seen;
        std::set<std::string> served;
        for (const auto& row : rows) {
            // createUser and createUserConfirmation share a topic, so the second one finds it
            // already served.
            if (served.insert(row.topic).second) serveEcho(row.topic, seen);
        }
        for (const auto& row : rows) {
            // Without this the size check below would count the publishes of earlier rows.
            seen.clear();
            const Answer answer = row.call();
            // Exactly one publish per call; the assertion also guards the two reads of `seen[0]`.
            ASSERT_EQ(seen.size(), 1u) << row.topic;
            EXPECT_EQ(seen[0].topic, row.topic);
            EXPECT_EQ(seen[0].request, row.request);
            // The echo answers during the publish, so the returned Answer already holds its value
            // here.
            EXPECT_EQ(resultOf(answer), std::string("ok:") + row.topic);
        }
    });
}

TEST(MinimalBusRequests, ProfileValuesAreWrittenInKeyOrderWithTheBirthDateANumber) {
    // Compares the whole text for an untouched page first, which fixes key order and shows that
    // unset fields are written as null and not left out. Then it sets a few fields and looks for
    // their fragments.
    IOSCreateProfile page;
    EXPECT_EQ(foundation::record::write(MinimalFactory::profileRequest(page)),
              R"({"username":null,"mothersName":null,"name":null,"secondName":null,)"
              R"("fathersName":null,"genderKey":null,"gendervalue":null,"RFC":null,"CURP":null,)"
              R"("INE":null,"street":null,"externalNumber":null,"internalNumber":null,)"
              R"("neighborhoodId":null,"neighborhood":null,"cityId":null,"city":null,)"
              R"("postalCode":null,"stateId":null,"state":null,"country":null,"birthDate":null,)"
              R"("birthPlaceId":null,"birthPlace":null,"terms":null,"email":null,"msisdn":null,)"
              R"("device":null,"sivlanId":null,"alias":null,"profileImage":null,"question":null,)"
              R"("answer":null})");
    // The `curp` member is written under the upper-case key `CURP`; the fragments below are
    // case-sensitive.
    page.curp = "GOMA800101";
    // Given as text but expected without quotes. Its size, over 315 thousand million, is beyond 32
    // bits, so a narrower conversion would change the digits.
    page.birthDate = "-315532800000";
    // False must be written as `false` and not fall back to the null of an unset field.
    page.terms = false;
    page.answer = "azul";
    const auto text = foundation::record::write(MinimalFactory::profileRequest(page));
    EXPECT_NE(text.find(R"("CURP":"GOMA800101")"), std::string::npos);
    EXPECT_NE(text.find(R"("birthDate":-315532800000,)"), std::string::npos);
    EXPECT_NE(text.find(R"("terms":false,)"), std::string::npos);
    // The closing brace in the fragment pins `answer` as the last key.
    EXPECT_NE(text.find(R"("answer":"azul"})"), std::string::npos);
}

TEST(MinimalBusRequests, ABirthDateThatIsNoNumberFailsWithoutMessageAndPublishesNothing) {
    onFreshBus([] {
        std::vector<Published> seen;
        serveEcho("createProfile", seen);
        // Four ways to be no 64-bit integer: letters, a fraction, an empty text, and twenty nines,
        // which exceed the largest value, 9223372036854775807.
        for (const char* birthDate : {"abc", "1.5", "", "99999999999999999999"}) {
            IOSCreateProfile page;
            page.birthDate = birthDate;
            try {
                // The conversion has to throw out of the call itself; the line after it runs only
                // if it did not.
                MinimalFactory::createProfile(page);
                ADD_FAILURE() << birthDate;
            } catch (const Failure& failure) {
                // The text "null" is what a Failure without a message gives here.
                EXPECT_EQ(failure.messageOrNull(), "null") << birthDate;
            }
        }
        // The topic is served, so an empty list shows that the failure came before the publish and
        // not from a missing handler.
        EXPECT_TRUE(seen.empty());
    });
}

TEST(MinimalBusRequests, AnUnservedTopicThrowsTheBusFailureAfterTheCreateUserLine) {
    onFreshBus([] {
        platform::headless::ScopedLogCapture capture;
        // Nothing is subscribed on this thread, so each call meets an unserved topic. The `{}`
        // arguments of payment are absent optional values.
        for (const auto& [call, topic] :
             std::vector<std::pair<std::function<Answer()>, std::string>>{
                 {[] { return MinimalFactory::createUser("5512345678", "secret-pw"); }, "createUser"},
                 {[] { return MinimalFactory::payment("t", "1", {}, {}, {}, "m"); }, "payment"},
                 {[] { return MinimalFactory::paymentService("{}", "op"); }, "PAYMENT_SERVICE"},
             }) {
            // The failure is thrown to the caller at once and not delivered through the returned
            // Answer.
            try {
                call();
                ADD_FAILURE() << topic;
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.messageOrNull(), "No topic is registered under key: " + topic);
            }
        }
        const auto lines = capture->lines();
        ASSERT_FALSE(lines.empty());
        // createUser is the first call, so the first captured line is its own. It is there
        // although the call threw, which means it was printed before the failure left the method.
        EXPECT_EQ(lines.front().rfind("dataEnCreateuser:", 0), 0u);
        // Checks all captured lines, since the password must not slip out through a failure's line
        // either.
        for (const auto& line : lines) EXPECT_EQ(line.find("secret-pw"), std::string::npos);
    });
}

TEST(MinimalBusRequests, RequestLinesKeepTheirMarkersAndHideCredentials) {
    onFreshBus([] {
        std::vector<Published> seen;
        for (const char* topic : {"login", "sendVerificationCode", "externalValidation"}) {
            serveEcho(topic, seen);
        }
        // The capture begins after the subscriptions, so the three lines counted below belong to
        // the three calls.
        platform::headless::ScopedLogCapture capture;
        MinimalFactory::login("ana", "secret-pw");
        MinimalFactory::sendVerificationCode("ana.user");
        // The personal value sits in JSON carried as a string inside the request's own JSON, so
        // hiding has to work through that nesting.
        MinimalFactory::externalValidation("c1", R"({"curp":"GOMA800101"})");
        const auto lines = capture->lines();
        ASSERT_EQ(lines.size(), 3u);
        // The login marker is spelled `reques:` while the other two are `request:`; the prefixes
        // are compared as printed.
        EXPECT_EQ(lines[0].rfind("reques:", 0), 0u);
        EXPECT_EQ(lines[0].find("secret-pw"), std::string::npos);
        EXPECT_EQ(lines[1].rfind("request:", 0), 0u);
        // A user name is hidden just as a password is.
        EXPECT_EQ(lines[1].find("ana.user"), std::string::npos);
        EXPECT_EQ(lines[2].rfind("request:", 0), 0u);
        EXPECT_EQ(lines[2].find("GOMA800101"), std::string::npos);
    });
}

TEST(MinimalBusRequests, TheCallerGetsTheFirstAnswerWhetherGivenDuringThePublishOrLater) {
    onFreshBus([] {
        // Two answers during the publish: only the first reaches the caller.
        bus::Bus::bus().subscribe("GET_FAVORITES", [](const RequestMessage& request) {
            // Both emitter answers arrive before the handler returns its Single, so "first" must
            // win over "second" and over the returned "third".
            request.emitter().onNext(ResponseMessage(request.id(), "first"));
            request.emitter().onNext(ResponseMessage(request.id(), "second"));
            return Single<ResponseMessage>::just(ResponseMessage(request.id(), "third"));
        });
        EXPECT_EQ(resultOf(MinimalFactory::getFavorites("u", "a", 1)), "first");

        // Answers given later, to two calls that carry the same id: each gets its own.
        std::vector<RequestMessage> held;
        // Keeping a copy of each request keeps its emitter, so the test can answer after the
        // handler has returned.
        bus::Bus::bus().subscribe("ADD_RECENT", [&](const RequestMessage& request) {
            held.push_back(request);
            // An unsettled Single leaves the emitter as the one way to answer.
            return Single<ResponseMessage>::pending().first;
        });
        const Answer one = MinimalFactory::addRecent("u", "a", "d", "1");
        const Answer two = MinimalFactory::addRecent("u", "a", "d", "2");
        // With no answer given yet the Answer must be open; a blocking wait inside the call would
        // hang this test.
        EXPECT_FALSE(one.isSettled());
        ASSERT_EQ(held.size(), 2u);
        // Answered in reverse order with the same id, 18. Matching by id or by arrival would hand
        // "for two" to the first caller; each request's own emitter keeps them apart.
        held[1].emitter().onNext(ResponseMessage("18", "for two"));
        held[0].emitter().onNext(ResponseMessage("18", "for one"));
        // A further answer to a request already answered must not replace "for one".
        held[0].emitter().onNext(ResponseMessage("18", "again"));
        EXPECT_EQ(resultOf(one), "for one");
        EXPECT_EQ(resultOf(two), "for two");
    });
}

TEST(MinimalBusRequests, ThePaymentServiceRequestIsCompletedOnItsFirstAnswerAndKeepsIt) {
    onFreshBus([] {
        std::vector<RequestMessage> held;
        // Captured by reference, so clearing it later switches the same handler from answering at
        // once to holding the request.
        bool answerAtOnce = true;
        bus::Bus::bus().subscribe("PAYMENT_SERVICE", [&](const RequestMessage& request) {
            held.push_back(request);
            if (answerAtOnce) request.emitter().onNext(ResponseMessage("8", "at once"));
            return Single<ResponseMessage>::pending().first;  // the host never completes it
        });
        // An answer given during the publish is kept for the caller.
        EXPECT_EQ(resultOf(MinimalFactory::paymentService("{}", "op")), "at once");
        // `onNext` returns false once the request is completed, which the first answer must have
        // done although the handler's own Single stays pending.
        EXPECT_FALSE(held[0].emitter().onNext(ResponseMessage("8", "refused")));

        answerAtOnce = false;
        const Answer later = MinimalFactory::paymentService("{}", "op");
        EXPECT_FALSE(later.isSettled());
        // True means the answer was accepted: the request was still open. The same call two lines
        // on returns false.
        EXPECT_TRUE(held[1].emitter().onNext(ResponseMessage("8", "later")));
        EXPECT_EQ(resultOf(later), "later");
        EXPECT_FALSE(held[1].emitter().onNext(ResponseMessage("8", "refused")));

        // A request the host never answers is not kept alive by the bridge waiting for it.
        const Answer unanswered = MinimalFactory::paymentService("{}", "op");
        // A weak handle observes the emitter without keeping it alive. It is taken before the
        // copies in `held` are dropped.
        const auto handlersSide = held[2].emitter().weak();
        held.clear();
        // `unanswered` still exists at this point, so the caller's waiting Answer must not own the
        // request either.
        EXPECT_FALSE(handlersSide.lock());
    });
}

// Draws 64 ids and checks their form, that they differ, and that the sign is used.
TEST(MinimalBusRequests, RequestIdsAreSignedDecimalNumbers) {
    std::set<std::string> ids;
    bool negative = false;
    for (int i = 0; i < 64; ++i) {
        const auto id = MinimalFactory::getUUID();
        // The parse result is dereferenced below, so a text that is no 64-bit integer has to stop
        // the test here.
        ASSERT_TRUE(foundation::json::parseInt64(id)) << id;
        // The round trip also rejects forms that parse but are not canonical, such as leading
        // zeros: "007" would come back as "7".
        EXPECT_EQ(std::to_string(*foundation::json::parseInt64(id)), id);
        negative = negative || id.front() == '-';
        ids.insert(id);
    }
    // The set drops repeats, so a size of 64 means that no two ids were equal.
    EXPECT_EQ(ids.size(), 64u);
    EXPECT_TRUE(negative);  // fails with likelihood 2^-64
}

}  // namespace
}  // namespace tarvo::minimalviewframe
