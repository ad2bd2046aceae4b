#include <gtest/gtest.h>

#include "BusTestSupport.hpp"
#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/text/TextHash.hpp"

namespace tarvo::bus {
namespace {

using testing::Answers;

TEST(RequestMessage, DefaultsTextFormEqualityAndHash) {
    RequestMessage request("1");
    EXPECT_EQ(request.headers(), std::nullopt);
    EXPECT_EQ(request.toString(), "RequestMessage(id=1, headers=null, parameters=null)");
    EXPECT_EQ(RequestMessage("a", "h", "{}").toString(), "RequestMessage(id=a, headers=h, parameters={})");

    // Equal fields make equal requests, although each has its own answer stream.
    RequestMessage a("x", "h", "p"), b("x", "h", "p");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_NE(a, RequestMessage("x", "h"));
    // Absent fields hash to 0: 31 * (31 * h("1") + 0) + 0.
    EXPECT_EQ(static_cast<std::uint32_t>(request.hashCode()),
              31u * 31u * static_cast<std::uint32_t>(foundation::text::textHash("1")));
    EXPECT_EQ(RequestMessage("").hashCode(), static_cast<std::int32_t>(31u * 31u * 797982799u));

    auto copy = a.copy("y", std::nullopt, "p");
    EXPECT_EQ(copy.component1(), "y");
    EXPECT_EQ(copy.component2(), std::nullopt);
    EXPECT_EQ(copy.component3(), "p");
    copy.emitter().onNext(ResponseMessage("only-copy"));
    Answers original;
    original.observe(a.observable());
    EXPECT_TRUE(original.texts.empty());  // the copy has its own stream
}

TEST(ResponseMessage, SuccessErrorIdentityAndTextForm) {
    ResponseMessage plain;
    EXPECT_TRUE(plain.isSuccess());
    EXPECT_EQ(plain.toString(), "ResponseMessage(id=null, result=null, error=null)");
    plain.setError(Failure("broken"));
    EXPECT_FALSE(plain.isSuccess());
    EXPECT_EQ(plain.toString(), "ResponseMessage(id=null, result=null, error=Failure: broken)");

    // Failures compare by identity: the same message twice is still two failures.
    ResponseMessage a("1", "r", Failure("same")), b("1", "r", Failure("same"));
    EXPECT_NE(a, b);
    ResponseMessage c = a;
    EXPECT_EQ(a, c);
    EXPECT_EQ(a.hashCode(), c.hashCode());
    EXPECT_EQ(ResponseMessage("1", "r"), ResponseMessage("1", "r"));
}

// A shared result reads, compares, hashes and prints as the same text of the answer's own, and
// copies of the answer share it rather than copy it.
TEST(ResponseMessage, ASharedResultIsReadAsAnOwnOneAndSharedByCopies) {
    const foundation::SharedText text("[\"a\",\"b\"]");
    const ResponseMessage shared("1", text), own("1", *text);
    EXPECT_EQ(shared.result(), own.result());
    EXPECT_EQ(shared.component2(), own.result());
    EXPECT_EQ(shared, own);
    EXPECT_EQ(shared.hashCode(), own.hashCode());
    EXPECT_EQ(shared.toString(), own.toString());
    EXPECT_NE(shared, ResponseMessage("1", "[]"));

    ResponseMessage copy = shared;
    EXPECT_EQ(&*copy.result(), &*text);
    const ResponseMessage moved = std::move(copy);
    EXPECT_EQ(&*moved.result(), &*text);
    EXPECT_EQ(*text, "[\"a\",\"b\"]");

    // A SharedText without a text is an absent result.
    EXPECT_EQ(ResponseMessage("1", foundation::SharedText()), ResponseMessage("1"));
    const ResponseMessage failed("1", text, Failure("late"));
    EXPECT_FALSE(failed.isSuccess());
    EXPECT_EQ(failed.result(), own.result());
}

TEST(RequestStream, AnswersGivenBeforeObservingWaitForTheFirstObserverOnly) {
    RequestMessage request("1");
    request.emitter().onNext(ResponseMessage("1", "first"));
    request.emitter().onNext(ResponseMessage("1", "second"));
    Answers first, second;
    first.observe(request.observable());
    EXPECT_EQ(first.texts, (std::vector<std::string>{"first", "second"}));
    second.observe(request.observable());
    EXPECT_TRUE(second.texts.empty());
    request.emitter().onNext(ResponseMessage("1", "third"));
    EXPECT_EQ(first.texts.back(), "third");
    EXPECT_EQ(second.texts, (std::vector<std::string>{"third"}));
}

TEST(RequestStream, CompleteStopsAnswersWithoutTellingObservers) {
    RequestMessage request("1");
    request.emitter().onNext(ResponseMessage("1", "before"));
    request.complete();
    request.complete();  // no further effect
    EXPECT_TRUE(request.emitter().isCompleted());
    EXPECT_FALSE(request.emitter().onNext(ResponseMessage("1", "after")));
    Answers late;
    late.observe(request.observable());
    // The first observer still gets what came before completion, and no notice.
    EXPECT_EQ(late.texts, (std::vector<std::string>{"before"}));
}

TEST(RequestStream, LastObserverLettingGoCompletesTheRequest) {
    RequestMessage request("1");
    Answers a, b;
    a.observe(request.observable());
    b.observe(request.observable());
    a.handle.dispose();
    EXPECT_FALSE(request.emitter().isCompleted());
    b.handle.dispose();
    EXPECT_TRUE(request.emitter().isCompleted());
}

TEST(RequestStream, ASubscriberHearsEveryAnswerWithoutTheRequestBeingKept) {
    // The publisher keeps neither the request nor its stream, only the subscription; the
    // handlers' side (here `kept`) answers later.
    std::weak_ptr<int> probe;
    std::vector<std::string> heard;
    std::optional<rx::Emitter<ResponseMessage>> kept = [&] {
        RequestMessage request("1");
        auto token = std::make_shared<int>(0);
        probe = token;
        request.observable().subscribe(
            [token, &heard](const ResponseMessage& r) { heard.push_back(*r.result()); });
        return request.emitter();
    }();
    EXPECT_TRUE(kept->onNext(ResponseMessage("1", "late")));
    EXPECT_TRUE(kept->onNext(ResponseMessage("1", "later")));
    EXPECT_EQ(heard, (std::vector<std::string>{"late", "later"}));
    EXPECT_FALSE(probe.expired());

    // Nobody can answer any more: the subscriber is freed with the request.
    kept.reset();
    EXPECT_TRUE(probe.expired());
}

TEST(RequestStream, ARequestNobodyHoldsOrHearsIsFreed) {
    std::optional<rx::Emitter<ResponseMessage>::Weak> handlersSide;
    {
        RequestMessage request("1");
        request.emitter().onNext(ResponseMessage("1", "unread"));
        handlersSide = request.emitter().weak();
    }
    EXPECT_FALSE(handlersSide->lock().has_value());
}

TEST(RequestStream, ACompletedRequestLetsGoOfObserversThatHoldIt) {
    // The usual publisher: its callback keeps the request to complete it.
    std::weak_ptr<int> probe;
    {
        RequestMessage request("1");
        auto token = std::make_shared<int>(0);
        probe = token;
        request.observable().subscribe([request, token](const ResponseMessage&) { request.complete(); });
        request.emitter().onNext(ResponseMessage("1", "answer"));
    }
    EXPECT_TRUE(probe.expired());

    // Completed before anybody observed: the first observer still gets the backlog, no notice,
    // and is not kept.
    RequestMessage request("2");
    request.emitter().onNext(ResponseMessage("2", "before"));
    request.complete();
    Answers late;
    late.observe(request.observable());
    EXPECT_EQ(late.texts, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(late.handle.isDisposed());
}

}  // namespace
}  // namespace tarvo::bus
