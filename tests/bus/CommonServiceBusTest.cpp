/*
 * Checks how one CommonServiceBus hands a request to interceptors and handlers and brings their
 * answers back. Handlers are registered through the fixture's subscribe(), a request is published,
 * and the answers are read from the request's stream, from the collected list that publish()
 * gives, or from the true or false of publishAsyncWithoutResponse(). The tests fix the order of
 * delivery, what happens when a validator, a handler or an error handler throws, and how late
 * answers and completed requests are treated. They also change a topic's handlers while it is
 * being delivered, which must leave the running delivery as it was.
 */
#include "bus/service/CommonServiceBus.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "BusTestSupport.hpp"

namespace tarvo::bus {
namespace {

using testing::Answers;
using testing::answering;
using testing::rejecting;

// GoogleTest builds a new fixture for each test, so the engine starts without topics or
// interceptors and its ids start again at "t1".
class CommonServiceBusTest : public ::testing::Test {
protected:
    // Adds the topic when it is absent, so a test can also use this to bring back a topic that
    // went with its last handler. The id is written by a callback that refers to a local variable,
    // so this works because the engine answers a subscription before the call returns.
    std::string subscribe(const std::string& topic, Handler handler, ErrorHandler ex = nullptr) {
        if (!engine.topicExists(topic)) engine.addTopic(topic);
        std::string id;
        engine.subscribe(topic, std::move(handler), std::move(ex))
            .subscribe([&](const ResponseMessage& r) { id = r.id().value_or(""); });
        return id;
    }

    // Returns a copy of what has arrived by the end of the call, which suits handlers that answer
    // at once. A test that waits for later answers must keep its own Answers alive instead.
    std::vector<std::string> publishAsync(const std::string& topic, const RequestMessage& request) {
        Answers answers;
        answers.observe(engine.publishAsync(topic, request));
        return answers.texts;
    }

    CommonServiceBus engine;
};

// The count runs across topics, so "b" gets "t3" after two subscriptions to "a". Taking back "t2"
// leaves a gap: the next id is "t4", so an old id cannot come to mean a newer handler.
TEST_F(CommonServiceBusTest, SubscriptionIdsCountUpAndAreNeverReused) {
    EXPECT_EQ(subscribe("a", answering("1")), "t1");
    EXPECT_EQ(subscribe("a", answering("2")), "t2");
    EXPECT_EQ(subscribe("b", answering("3")), "t3");
    EXPECT_TRUE(engine.unsubscribe("t2"));
    EXPECT_EQ(subscribe("a", answering("4")), "t4");
}

TEST_F(CommonServiceBusTest, HandlersAnswerInSubscriptionOrder) {
    subscribe("topic", answering("first"));
    subscribe("topic", answering("second"));
    EXPECT_EQ(publishAsync("topic", RequestMessage("1")),
              (std::vector<std::string>{"first", "second"}));
}

// An answer's text is moved along when nobody else holds it: the publisher reads the very
// bytes the handler wrote. A handler that keeps its stream keeps its answer too.
TEST_F(CommonServiceBusTest, AnAnswerGivenAtOnceIsMovedUnlessItsHandlerKeepsIt) {
    // A thousand characters do not fit in a string's internal buffer, so the text lives on the
    // heap and a move hands over the same address. With a short text the address would change even
    // on a move.
    const std::string text(1000, 'x');
    const char* written = nullptr;
    subscribe("moved", [&](const RequestMessage& r) {
        ResponseMessage answer(r.id(), text);
        // The address has to be noted before the answer is moved into the Single, because the
        // local message no longer owns the text afterwards.
        written = answer.result()->data();
        return rx::Single<ResponseMessage>::just(std::move(answer));
    });
    std::optional<rx::Single<ResponseMessage>> kept;
    subscribe("kept", [&](const RequestMessage& r) {
        kept = rx::Single<ResponseMessage>::just(ResponseMessage(r.id(), text));
        return *kept;
    });

    // The order matters: `kept` is still empty while "moved" is published and is filled by the
    // handler of "kept", so the check on it below tells the two rounds apart.
    for (const char* topic : {"moved", "kept"}) {
        SCOPED_TRACE(topic);
        RequestMessage request("1");
        const char* read = nullptr;
        std::string received;
        engine.publishAsync(topic, request).subscribe([&](const ResponseMessage& r) {
            // Keeps the address for comparison only; it is not read through after the callback,
            // when the answer may be gone.
            read = r.result()->data();
            received = *r.result();
        });
        EXPECT_EQ(received, text);
        if (kept) {
            // A different address shows that the publisher got a copy, and the next check shows
            // that the handler's kept answer was not emptied to make it.
            EXPECT_NE(read, kept->value()->result()->data());
            EXPECT_EQ(*kept->value()->result(), text);
        } else {
            EXPECT_EQ(read, written);
        }
    }
}

TEST_F(CommonServiceBusTest, InterceptorsRunByPriorityAndEveryRejectionIsListed) {
    subscribe("topic", answering("handled"));
    std::vector<std::string> order;
    // Builds a validator that notes its name when it runs and then rejects or passes, so `order`
    // shows who ran whatever the outcome was.
    auto validator = [&order](std::string name, bool fail) -> Handler {
        return [&order, name, fail](const RequestMessage& request) {
            order.push_back(name);
            return fail ? rejecting(name + " says no")(request) : answering("ok")(request);
        };
    };
    // The higher number runs first, and equal numbers run in the order they were added. "low" is
    // registered first and still runs last, and the rejection by "high-a" does not keep "high-b"
    // and "low" from running.
    engine.intercept("topic", 1, validator("low", true));
    engine.intercept("topic", 5, validator("high-a", true));
    engine.intercept("topic", 5, validator("high-b", false));

    RequestMessage request("req-9");
    Answers answers;
    answers.observe(engine.publishAsync("topic", request));
    EXPECT_EQ(order, (std::vector<std::string>{"high-a", "high-b", "low"}));
    ASSERT_EQ(answers.texts.size(), 1u);  // the rejection; no handler ran
    // The rejections are joined into one failure, one line for each rejecting validator in running
    // order. "high-b" passed and so is not listed.
    EXPECT_EQ(answers.texts[0],
              "Failure: Message was not delivered due to it does not satisfied some interceptors "
              "validations: \nFailure: high-a says no\nFailure: low says no");

    // The combined rejection carries the id of the request it answers, so a publisher can match
    // the two.
    RequestMessage again("req-10");
    ResponseMessage rejection;
    engine.publishAsync("topic", again).subscribe([&](const ResponseMessage& r) { rejection = r; });
    EXPECT_EQ(rejection.id(), "req-10");
    EXPECT_FALSE(engine.publishAsyncWithoutResponse("topic", RequestMessage("3")));
}

TEST_F(CommonServiceBusTest, ValidatorsThatPassOrAnswerLaterDoNotBlockDelivery) {
    subscribe("topic", answering("handled"));
    engine.intercept("topic", 0, answering("fine"));
    // A Single without a value yet stands for a validator that has not decided when the handlers
    // are due.
    auto [never, keep] = rx::Single<ResponseMessage>::pending();
    // The init-capture makes a copy under the same name, because before C++20 a lambda cannot
    // capture a structured binding directly.
    engine.intercept("topic", 1, [never = never](const RequestMessage&) { return never; });
    EXPECT_EQ(publishAsync("topic", RequestMessage("1")), (std::vector<std::string>{"handled"}));
    // The rejection comes when "handled" has already been received, so it can no longer hold the
    // request back.
    keep.onSuccess(ResponseMessage(std::nullopt, std::nullopt, Failure("too late")));
}

// The thrown failure reaches the publisher as an ordinary answer with its own text, without the
// heading that introduces a list of rejections, and "handled" is not delivered.
TEST_F(CommonServiceBusTest, AThrowingValidatorRejectsWithItsFailure) {
    subscribe("topic", answering("handled"));
    engine.intercept("topic", 0, [](const RequestMessage&) -> rx::Single<ResponseMessage> {
        throw Failure("validator broke");
    });
    EXPECT_EQ(publishAsync("topic", RequestMessage("1")),
              (std::vector<std::string>{"Failure: validator broke"}));
}

TEST_F(CommonServiceBusTest, AThrowingHandlerGoesToExAndTheOthersStillRun) {
    std::vector<std::string> failures;
    // An exception that is not a Failure still reaches the error handler as one, with the text of
    // what() as its message.
    subscribe(
        "topic", [](const RequestMessage&) -> rx::Single<ResponseMessage> { throw std::runtime_error("boom"); },
        [&](const Failure& f) { failures.push_back(*f.message()); });
    // Without an error handler the failure is dropped: neither the publisher nor the first
    // handler's `failures` sees it.
    subscribe("topic", [](const RequestMessage&) -> rx::Single<ResponseMessage> { throw Failure("silent"); });
    subscribe("topic", answering("survivor"));
    EXPECT_EQ(publishAsync("topic", RequestMessage("1")), (std::vector<std::string>{"survivor"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"boom"}));
}

// An exception from the error handler itself is not caught per handler. It ends the loop before
// the second handler and leaves publishAsync() as a Failure, while publishAsyncWithoutResponse()
// turns it into false.
TEST_F(CommonServiceBusTest, AFailingExStopsTheDeliveryAndReachesThePublisher) {
    subscribe(
        "topic", [](const RequestMessage&) -> rx::Single<ResponseMessage> { throw Failure("handler"); },
        [](const Failure&) { throw Failure("ex"); });
    bool secondRan = false;
    subscribe("topic", [&](const RequestMessage& r) {
        secondRan = true;
        return answering("x")(r);
    });
    EXPECT_THROW(engine.publishAsync("topic", RequestMessage("1")), Failure);
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(engine.publishAsyncWithoutResponse("topic", RequestMessage("2")));
}

TEST_F(CommonServiceBusTest, LateAnswersReachTheRequestUnlessItCompleted) {
    // Emitters are stored in publishing order, so index 0 answers `open` and index 1 answers
    // `closed`.
    std::vector<rx::SingleEmitter<ResponseMessage>> later;
    subscribe("topic", [&](const RequestMessage&) {
        auto [single, emitter] = rx::Single<ResponseMessage>::pending();
        later.push_back(emitter);
        return single;
    });
    RequestMessage open("1"), closed("2");
    Answers openAnswers, closedAnswers;
    openAnswers.observe(engine.publishAsync("topic", open));
    closedAnswers.observe(engine.publishAsync("topic", closed));
    closed.complete();
    later[0].onSuccess(ResponseMessage("1", "late"));
    later[1].onSuccess(ResponseMessage("2", "refused"));
    EXPECT_EQ(openAnswers.texts, (std::vector<std::string>{"late"}));
    EXPECT_TRUE(closedAnswers.texts.empty());
}

// Completion closes the answer stream, not the delivery: the handler is still called and the
// publish still counts as delivered, but the answer "x" is refused.
TEST_F(CommonServiceBusTest, ACompletedRequestRunsHandlersButPassesNothingOn) {
    int calls = 0;
    subscribe("topic", [&](const RequestMessage& r) {
        ++calls;
        return answering("x")(r);
    });
    RequestMessage request("1");
    request.complete();
    EXPECT_TRUE(engine.publishAsyncWithoutResponse("topic", request));
    EXPECT_EQ(calls, 1);
    Answers answers;
    answers.observe(request.observable());
    EXPECT_TRUE(answers.texts.empty());
}

TEST_F(CommonServiceBusTest, UnsubscribingTheLastHandlerRemovesTheTopicButKeepsInterceptors) {
    const std::string id = subscribe("topic", answering("x"));
    engine.intercept("topic", 0, rejecting("still here"));
    EXPECT_TRUE(engine.isSubscribed(id));
    EXPECT_TRUE(engine.unsubscribe(id));
    EXPECT_FALSE(engine.isSubscribed(id));
    EXPECT_FALSE(engine.topicExists("topic"));
    EXPECT_FALSE(engine.unsubscribe(id));
    EXPECT_FALSE(engine.publishAsyncWithoutResponse("topic", RequestMessage("1")));

    // The topic is new, but the interceptor added before its removal still rejects, so the single
    // answer is the rejection and not "again".
    subscribe("topic", answering("again"));
    EXPECT_EQ(publishAsync("topic", RequestMessage("1")).size(), 1u);
    EXPECT_NE(publishAsync("topic", RequestMessage("2"))[0].find("still here"), std::string::npos);
}

TEST_F(CommonServiceBusTest, HandlersMayPublishSubscribeAndUnsubscribeWhileDispatched) {
    subscribe("inner", answering("inner-answer"));
    std::string selfId;
    std::vector<std::string> log;
    // The handler refers to selfId, which is assigned once subscribe() returns. That is in time,
    // because the handler first runs at the publish below.
    selfId = subscribe("outer", [&](const RequestMessage& request) {
        // A nested publish completes before the outer delivery goes on.
        Answers nested;
        nested.observe(engine.publishAsync("inner", RequestMessage("n")));
        log.push_back("nested:" + nested.texts.at(0));
        engine.unsubscribe(selfId);
        subscribe("outer", answering("added-during-delivery"));
        return answering("outer-answer")(request);
    });
    subscribe("outer", answering("second"));

    // The delivery works through the handlers that were there when it began: the one added
    // meanwhile is not called, and removing the first does not make it skip "second". The next
    // delivery sees both changes.
    EXPECT_EQ(publishAsync("outer", RequestMessage("1")),
              (std::vector<std::string>{"outer-answer", "second"}));
    EXPECT_EQ(log, (std::vector<std::string>{"nested:inner-answer"}));
    EXPECT_EQ(publishAsync("outer", RequestMessage("2")),
              (std::vector<std::string>{"second", "added-during-delivery"}));
}

// The only handler of a topic leaving it while it is being delivered removes the topic under
// the delivery; the delivery ends normally, and a handler subscribed meanwhile serves the next.
TEST_F(CommonServiceBusTest, ATopicRemovedDuringItsOwnDeliveryEndsThatDeliveryNormally) {
    // Both ways of publishing go through the same steps, each on a topic name of its own so that
    // the second round finds nothing left by the first.
    for (const bool sync : {false, true}) {
        const std::string topic = sync ? "lonely-sync" : "lonely-async";
        std::string selfId;
        selfId = subscribe(topic, [&, topic](const RequestMessage& request) {
            EXPECT_TRUE(engine.unsubscribe(selfId));
            EXPECT_FALSE(engine.topicExists(topic));
            subscribe(topic, answering("newcomer"));
            return answering("leaving")(request);
        });
        std::vector<std::string> heard;
        if (sync) {
            engine.publish(topic, RequestMessage("1")).subscribe([&](const auto& all) {
                for (const auto& r : all) heard.push_back(*r.result());
            });
        } else {
            heard = publishAsync(topic, RequestMessage("1"));
        }
        EXPECT_EQ(heard, (std::vector<std::string>{"leaving"}));
        EXPECT_EQ(publishAsync(topic, RequestMessage("2")), (std::vector<std::string>{"newcomer"}));
        EXPECT_TRUE(engine.publishAsyncWithoutResponse(topic, RequestMessage("3")));
    }
}

// Unlike publishAsync(), publish() goes past the interceptors, hands over its answers as one list
// and throws on a topic that does not exist.
TEST_F(CommonServiceBusTest, PublishCollectsTheAnswersOfThisDeliveryOnly) {
    subscribe("topic", answering("a"));
    subscribe("topic", answering("b"));
    engine.intercept("topic", 0, rejecting("publish skips interceptors"));
    RequestMessage request("1");
    std::vector<ResponseMessage> collected;
    // The callback replaces the list whenever it is called, so a second call with more answers
    // would show in the size check after the next delivery.
    engine.publish("topic", request).subscribe([&](const auto& all) { collected = all; });
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[1].result(), "b");

    // The publisher can still read the same answers on the request's stream.
    Answers answers;
    // The first observer of a request takes its waiting answers. Finding both here shows that
    // publish() did not use them up while collecting.
    answers.observe(request.observable());
    EXPECT_EQ(answers.texts, (std::vector<std::string>{"a", "b"}));

    // An earlier collection does not grow with later deliveries.
    engine.publish("topic", RequestMessage("2"));
    EXPECT_EQ(collected.size(), 2u);
    EXPECT_THROW(engine.publish("missing", RequestMessage("3")), Failure);
}

}  // namespace
}  // namespace tarvo::bus
