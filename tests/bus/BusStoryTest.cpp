/*
 * Runs BusStory in front of a real CommonServiceBus, a wrapper that records topics after delivery
 * and a stub that refuses to unsubscribe, then checks that Bus is separate on each thread. A test
 * subscribes handlers, publishes with differently cased topics and compares the answers collected
 * by first or by Answers. Most answers are there as soon as the call returns; one test holds its
 * emitter back to answer later. Refused publishes are thrown, whereas failed unsubscribes come
 * back as answers.
 */
#include "bus/core/userstory/BusStory.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "BusTestSupport.hpp"
#include "bus/service/Bus.hpp"
#include "bus/service/CommonServiceBus.hpp"
#include "bus/core/domain/UnservedTopic.hpp"
#include "bus/core/userstory/Topic.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::bus {
namespace {

using testing::Answers;
using testing::answering;
using testing::rejecting;

// Suits only a Single that answers during subscribe, because the callback writes into a local. If
// nothing has arrived by then, the caller gets a message with no fields set.
ResponseMessage first(const rx::Single<ResponseMessage>& single) {
    ResponseMessage out;
    single.subscribe([&](const ResponseMessage& r) { out = r; });
    return out;
}

// Only Failure is caught, so any other exception still ends the test. The fallback text makes a
// missing refusal show up as a plain mismatch.
std::string failureMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const Failure& f) {
        return f.messageOrNull();
    }
    return "<no failure>";
}

class BusStoryTest : public ::testing::Test {
protected:
    // Declared ahead of story because members are initialised in declaration order. GoogleTest
    // builds a new fixture for each test, so subscriptions and ids do not carry over.
    std::shared_ptr<CommonServiceBus> engine = std::make_shared<CommonServiceBus>();
    BusStory story{engine};
};

TEST_F(BusStoryTest, TopicsAreLowerCasedOnBothSides) {
    story.subscribe("GET_STATE", answering("upper-served"));
    story.subscribe("get_other", answering("lower-served"));
    // Asks the engine directly, past BusStory, to see the key under which the capitals were
    // registered.
    EXPECT_TRUE(engine->topicExists("get_state"));

    Answers a, b;
    a.observe(story.publishAsync("get_state", RequestMessage("1")));
    b.observe(story.publishAsync("GET_OTHER", RequestMessage("2")));
    EXPECT_EQ(a.texts, (std::vector<std::string>{"upper-served"}));
    EXPECT_EQ(b.texts, (std::vector<std::string>{"lower-served"}));
}

// Topics are lower-cased eight bytes at a time: every byte value, at every place in a word and
// in the tail after the last whole word, changes exactly as the letter-by-letter rule says.
TEST(TopicCase, OnlyAsciiCapitalsChangeWhereverTheyStand) {
    // The slow reference: 'G' is 71, and 71 - 65 + 97 gives 103, 'g'. Bytes from 128 up fall
    // outside A to Z whether char is signed or not, so they stay as they are.
    auto byRule = [](std::string text) {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    };
    for (int value = 0; value < 256; ++value) {
        // Lengths 1 and 7 are all tail, 8 and 16 are whole words only, and 11 and 19 leave a tail
        // of three bytes.
        for (std::size_t length : {1u, 7u, 8u, 11u, 16u, 19u}) {
            for (std::size_t at = 0; at < length; ++at) {
                // The neighbours are capitals that must change too, so a probed byte that
                // disturbed the bytes beside it would be noticed.
                std::string text(length, 'Q');
                text[at] = static_cast<char>(value);
                ASSERT_EQ(lowerCased(text), byRule(text)) << "byte " << value << " at " << at;
            }
        }
    }
    // '@' and '[' stand just outside A to Z, '`' and '{' just outside a to z. In UTF-8 the bytes
    // of Ñ are all above 127, so it keeps its case.
    EXPECT_EQ(lowerCased("GET_APPLICATIONS_Ñ@[`{"), "get_applications_Ñ@[`{");
}

TEST_F(BusStoryTest, PublishingOnAnUnservedTopicFailsWithTheCallersSpelling) {
    RequestMessage request("1");
    const std::string expected = "No topic is registered under key: GET_STATE_ENCRYPTED";
    // The refusal is thrown by the publishing call itself; nothing subscribes to a returned stream
    // here. The same holds for the two forms below.
    EXPECT_EQ(failureMessage([&] { story.publishAsync("GET_STATE_ENCRYPTED", request); }), expected);
    EXPECT_EQ(failureMessage([&] { story.publish("GET_STATE_ENCRYPTED", request); }), expected);
    EXPECT_EQ(failureMessage([&] { story.publishAsyncWithoutResponse("GET_STATE_ENCRYPTED", request); }),
              expected);
    EXPECT_FALSE(request.emitter().isCompleted());  // nothing delivered, nothing finished

    // Log lines show a topic that is a short token, as the library's are, and hide any other
    // (a page may ask for anything); callers still recognise the refusal by the topic.
    const auto refusalOf = [&](const std::string& topic) {
        try {
            story.publish(topic, request);
        } catch (const Failure& f) {
            return f;
        }
        // Reached only when publish did not throw; its text differs from the expected ones, so the
        // checks below would fail.
        return Failure("no failure");
    };
    EXPECT_EQ(refusalOf("GET_STATE_ENCRYPTED").shownMessage(), expected);
    // Spaces and a non-ASCII letter keep this from being a short token, so shownMessage has to
    // carry the hidden form.
    const std::string madeUp = "Ana María 5512349876";
    EXPECT_EQ(refusalOf(madeUp).shownMessage(),
              "No topic is registered under key: " + platform::headless::hidden(madeUp));
    EXPECT_TRUE(isUnservedTopic(refusalOf(madeUp), madeUp));
}

// An engine that reads the topic it was handed again once the delivery is over, as any engine
// may, and records what it reads then.
class TopicRereadingEngine final : public Subscribable {
public:
    std::shared_ptr<CommonServiceBus> inner = std::make_shared<CommonServiceBus>();
    // Filled after the inner engine returns, so publishes made inside a handler are listed before
    // the publish that ran it.
    std::vector<std::string> readAfterDelivery;

    bool intercept(const std::string& t, std::int32_t p, Handler f) override {
        return inner->intercept(t, p, std::move(f));
    }
    bool isSubscribed(const std::string& id) override { return inner->isSubscribed(id); }
    bool unsubscribe(const std::string& id) override { return inner->unsubscribe(id); }
    rx::Single<ResponseMessage> subscribe(const std::string& t, Handler f, ErrorHandler ex) override {
        return inner->subscribe(t, std::move(f), std::move(ex));
    }
    rx::Single<std::vector<ResponseMessage>> publish(const std::string& t,
                                                     const RequestMessage& m) override {
        auto out = inner->publish(t, m);
        // t refers to the caller's string. If a nested publish had overwritten that string, the
        // wrong topic would be recorded here. When inner throws, nothing is recorded.
        readAfterDelivery.push_back(t);
        return out;
    }
    rx::Observable<ResponseMessage> publishAsync(const std::string& t, const RequestMessage& m) override {
        auto out = inner->publishAsync(t, m);
        readAfterDelivery.push_back(t);
        return out;
    }
    bool publishAsyncWithoutResponse(const std::string& t, const RequestMessage& m) override {
        const bool out = inner->publishAsyncWithoutResponse(t, m);
        readAfterDelivery.push_back(t);
        return out;
    }
    bool topicExists(const std::string& t) override { return inner->topicExists(t); }
    bool addTopic(const std::string& t) override { return inner->addTopic(t); }
};

// The lower-cased topic of the last publish is kept for the next one on the same topic: a
// handler publishing on other topics meanwhile, topics taking turns and a topic removed in
// between each still reach the engine with their own key, intact until the engine returns.
TEST(BusStoryTopicKeys, EachPublishHandsTheEngineItsOwnKeyUntilTheEngineReturns) {
    auto engine = std::make_shared<TopicRereadingEngine>();
    BusStory story(engine);
    // At 37 bytes this is longer than common std::string implementations store inline, whereas
    // "outer" fits, so keys in both kinds of storage are read back.
    const std::string inner = "Inner_Topic_Longer_Than_Fifteen_Bytes";
    story.subscribe(inner, answering("inner"));
    std::vector<std::string> heardInside;
    // Both nested publishes finish while the engine is still delivering OUTER, which is when its
    // key could be overwritten.
    story.subscribe("OUTER", [&](const RequestMessage& r) {
        Answers nested;
        nested.observe(story.publishAsync(inner, RequestMessage("n")));
        heardInside.insert(heardInside.end(), nested.texts.begin(), nested.texts.end());
        // All capitals here and mixed case above lead to the same key. The delivery answer is
        // checked by its exact text.
        const bool sent = *first(story.publishAsyncWithoutResponse("INNER_TOPIC_LONGER_THAN_FIFTEEN_BYTES",
                                                                   RequestMessage("m")))
                               .result() == "{'status':'delivered'}";
        heardInside.push_back(sent ? "sent" : "not sent");
        return answering("outer")(r);
    });
    const std::string served = "inner_topic_longer_than_fifteen_bytes";

    Answers a, b, c;
    a.observe(story.publishAsync("OUTER", RequestMessage("1")));
    b.observe(story.publishAsync(inner, RequestMessage("2")));
    c.observe(story.publishAsync("outer", RequestMessage("3")));
    std::vector<ResponseMessage> sync;
    story.publish("OUTER", RequestMessage("4")).subscribe([&](const auto& all) { sync = all; });

    EXPECT_EQ(a.texts, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(b.texts, (std::vector<std::string>{"inner"}));
    EXPECT_EQ(c.texts, (std::vector<std::string>{"outer"}));
    // Stops the test before sync[0] would index an empty vector.
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_EQ(sync[0].result(), "outer");
    EXPECT_EQ(heardInside, (std::vector<std::string>{"inner", "sent", "inner", "sent", "inner", "sent"}));
    // Each OUTER publish adds served twice from inside its handler, then "outer" on return; the
    // direct publish on inner adds one served. So the four calls give 3 + 1 + 3 + 3 = 10 entries.
    EXPECT_EQ(engine->readAfterDelivery,
              (std::vector<std::string>{served, served, "outer", served, served, served, "outer", served,
                                        served, "outer"}));

    // Once its last handler leaves the topic is gone, and publishing on it is refused again.
    const std::string id = *first(story.subscribe("GOING", answering("x"))).id();
    // Makes this the latest topic published on, so the refusal below shows that a kept key does
    // not keep its topic alive.
    Answers before;
    before.observe(story.publishAsync("GOING", RequestMessage("5")));
    EXPECT_EQ(before.texts, (std::vector<std::string>{"x"}));
    first(story.unsubscribe(id));
    EXPECT_EQ(failureMessage([&] { story.publishAsync("GOING", RequestMessage("6")); }),
              "No topic is registered under key: GOING");
}

TEST_F(BusStoryTest, FireAndForgetCompletesFirstAndAnswersDelivery) {
    int ran = 0;
    story.subscribe("NOTICE", [&](const RequestMessage& r) {
        ++ran;
        return answering("handler-answer")(r);
    });
    RequestMessage request("id-7");
    Answers observed;
    // Observed before publishing, so that an answer passed on to the request's stream would be
    // heard.
    observed.observe(request.observable());
    ResponseMessage answer = first(story.publishAsyncWithoutResponse("NOTICE", request));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(answer.id(), "id-7");
    EXPECT_EQ(answer.result(), "{'status':'delivered'}");
    EXPECT_TRUE(observed.texts.empty());  // the handler's answer is not passed on

    // The interceptor runs ahead of the handler and stops the delivery, which is why ran is still
    // 1 below.
    story.intercept("NOTICE", 0, rejecting("no"));
    ResponseMessage rejected = first(story.publishAsyncWithoutResponse("notice", RequestMessage("8")));
    EXPECT_EQ(rejected.result(), "{'status':'not delivered'}");
    // A rejection is told by the result text alone; the message itself still counts as a success.
    EXPECT_TRUE(rejected.isSuccess());
    EXPECT_EQ(ran, 1);

    // publishAsync instead hands the rejection to the publisher as its answer.
    Answers viaAsync;
    viaAsync.observe(story.publishAsync("Notice", RequestMessage("9")));
    ASSERT_EQ(viaAsync.texts.size(), 1u);
    EXPECT_NE(viaAsync.texts[0].find("\nFailure: no"), std::string::npos);
}

// What a host writes first: a temporary request, and a subscription to the returned stream.
TEST_F(BusStoryTest, ATemporaryRequestsSubscriberHearsAnswersGivenLater) {
    std::vector<rx::Single<ResponseMessage>::Emitter> later;
    story.subscribe("getUserInfo", [&](const RequestMessage&) {
        auto [answer, emitter] = rx::Single<ResponseMessage>::pending();
        // Keeps the emitter beyond the handler's return, so the test decides when the answer
        // comes.
        later.push_back(emitter);
        return answer;
    });
    std::vector<std::string> heard;
    // The temporary request is gone at the end of this statement, before the answer is sent, so
    // the stream must work without it.
    rx::Disposable subscription =
        story.publishAsync("getUserInfo", RequestMessage("1"))
            .subscribe([&](const ResponseMessage& r) { heard.push_back(*r.result()); });
    ASSERT_EQ(later.size(), 1u);
    later.front().onSuccess(ResponseMessage("1", "ana"));  // a later turn of the main queue
    EXPECT_EQ(heard, (std::vector<std::string>{"ana"}));
    subscription.dispose();
}

TEST_F(BusStoryTest, UnsubscribeAnswersFixedTexts) {
    const std::string id = *first(story.subscribe("topic", answering("x"))).id();
    EXPECT_EQ(id, "t1");

    // An id that was never issued gets an error inside the answer; nothing is thrown.
    ResponseMessage unknown = first(story.unsubscribe("t99"));
    EXPECT_EQ(unknown.error()->messageOrNull(), "No subscription was found under id: t99");

    ResponseMessage done = first(story.unsubscribe(id));
    EXPECT_EQ(done, ResponseMessage());  // plain success: all three fields absent

    // Removing an id a second time gives the same answer as an id that never existed.
    ResponseMessage again = first(story.unsubscribe(id));
    EXPECT_EQ(again.error()->messageOrNull(), "No subscription was found under id: t1");
    // Subscription ids are used as given: no lower-casing.
    EXPECT_EQ(first(story.unsubscribe("T2")).error()->messageOrNull(),
              "No subscription was found under id: T2");
}

// An engine that refuses or breaks on unsubscribe, to see the use case's answers.
class StubbornEngine final : public Subscribable {
public:
    // Chooses how unsubscribe goes wrong: false makes it return false, true makes it throw.
    bool fail = false;
    bool intercept(const std::string&, std::int32_t, Handler) override { return true; }
    // Reports every id as subscribed, so the refusal can come only from unsubscribe.
    bool isSubscribed(const std::string&) override { return true; }
    bool unsubscribe(const std::string&) override {
        if (fail) throw Failure("Unsubscribe process could not succeed due to : disk on fire");
        return false;
    }
    rx::Single<ResponseMessage> subscribe(const std::string&, Handler, ErrorHandler) override {
        return rx::Single<ResponseMessage>::just(ResponseMessage());
    }
    rx::Single<std::vector<ResponseMessage>> publish(const std::string&, const RequestMessage&) override {
        return rx::Single<std::vector<ResponseMessage>>::just({});
    }
    rx::Observable<ResponseMessage> publishAsync(const std::string&, const RequestMessage& m) override {
        return m.observable();
    }
    bool publishAsyncWithoutResponse(const std::string&, const RequestMessage&) override { return true; }
    bool topicExists(const std::string&) override { return true; }
    bool addTopic(const std::string&) override { return true; }
};

TEST(BusStoryEngineFailures, UnsubscribeTurnsEngineResultsIntoAnswers) {
    auto engine = std::make_shared<StubbornEngine>();
    BusStory story(engine);
    // A bare false from the engine gives a fixed text with no cause.
    EXPECT_EQ(first(story.unsubscribe("t1")).error()->messageOrNull(),
              "Unsubscribe process could not succeed");
    engine->fail = true;
    // The engine's exception is caught on the way, and its own message becomes the answer's error.
    EXPECT_EQ(first(story.unsubscribe("t1")).error()->messageOrNull(),
              "Unsubscribe process could not succeed due to : disk on fire");
}

TEST(Bus, EachThreadHasItsOwnBus) {
    Bus& main = Bus::bus();
    EXPECT_EQ(&main, &Bus::bus());
    main.subscribe("MAIN_ONLY", answering("main"));

    std::string otherThread;
    // Starts as true, so the check after the join passes only if the thread really compared the
    // two addresses.
    bool sameInstance = true;
    // The thread writes to locals of this test by reference; the join at the end keeps them alive
    // and makes the writes visible before they are read.
    std::thread([&] {
        sameInstance = &Bus::bus() == &main;
        otherThread = failureMessage([] { Bus::bus().publishAsync("MAIN_ONLY", RequestMessage("1")); });
        // Ids start afresh on a new thread's bus.
        Bus::bus().subscribe("x", answering("y")).subscribe([&](const ResponseMessage& r) {
            otherThread += " / " + r.id().value_or("");
        });
    }).join();
    EXPECT_FALSE(sameInstance);
    EXPECT_EQ(otherThread, "No topic is registered under key: MAIN_ONLY / t1");

    // The main thread's subscription still answers after the other thread, and its refused
    // publish, are over.
    Answers answers;
    answers.observe(main.publishAsync("main_only", RequestMessage("2")));
    EXPECT_EQ(answers.texts, (std::vector<std::string>{"main"}));
}

}  // namespace
}  // namespace tarvo::bus
