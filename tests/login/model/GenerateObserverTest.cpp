/*
 * Checks the observer that turns the outcome of a text stream into one answer message carrying a
 * request id. A pending pair supplies the stream the test inspects and the emitter the observer
 * settles. A value becomes a successful answer and a failure becomes an answer with an error, so
 * the answer stream itself does not fail. Later signals are ignored once that answer is out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "login/model/GenerateObserver.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::login {
namespace {

using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;

TEST(GenerateObserver, ResultTextBecomesTheAnswer) {
    const std::string json = R"({"access_token":"a","expires_in":3600})";
    auto [answer, emitter] = Single<ResponseMessage>::pending();
    // The source is already settled, so the answer is present as soon as observe returns.
    GenerateObserver("req-1", emitter).observe(Single<std::string>::just(json));

    ASSERT_NE(answer.value(), nullptr);
    EXPECT_EQ(answer.value()->id(), "req-1");
    EXPECT_EQ(answer.value()->result(), json);
    EXPECT_TRUE(answer.value()->isSuccess());
}

TEST(GenerateObserver, FailureBecomesAnAnswerWithThatError) {
    const Failure failure("Usuario o contraseña incorrectos");
    auto [answer, emitter] = Single<ResponseMessage>::pending();
    auto [outcome, settle] = Single<std::string>::pending();
    // The observer is a temporary and is gone before the source settles below. The answer still
    // arrives, so the subscription must not depend on that object staying alive.
    GenerateObserver("req-2", emitter).observe(outcome);
    // Observing alone must not settle the answer; that waits for the outcome.
    EXPECT_FALSE(answer.isSettled());

    settle.onError(failure);
    ASSERT_NE(answer.value(), nullptr);  // the stream ends normally, with one answer
    EXPECT_EQ(answer.value()->id(), "req-2");
    EXPECT_FALSE(answer.value()->result());
    EXPECT_EQ(answer.value()->error(), failure);
    EXPECT_EQ(answer.value()->error()->messageOrNull(), "Usuario o contraseña incorrectos");
    EXPECT_FALSE(answer.value()->isSuccess());
}

TEST(GenerateObserver, AbsentValueAndAbsentIdAreCarried) {
    auto [answer, emitter] = Single<ResponseMessage>::pending();
    // An absent value and an absent id are treated differently: the value turns into the text
    // "null", while the id stays absent.
    GenerateObserver(std::nullopt, emitter).onNext(std::optional<std::string>());
    ASSERT_NE(answer.value(), nullptr);
    EXPECT_EQ(answer.value()->result(), "null");
    EXPECT_FALSE(answer.value()->id());
}

TEST(GenerateObserver, AnswersAtMostOnce) {
    platform::headless::ScopedLogCapture capture;
    auto [answer, emitter] = Single<ResponseMessage>::pending();
    const GenerateObserver observer("req-3", emitter);
    // This first value settles the answer. The completion, second value and late error that follow
    // must neither change it nor write to the log.
    observer.onNext(std::string("first"));
    observer.onComplete();
    observer.onNext(std::string("second"));
    observer.onError(Failure("late"));
    EXPECT_EQ(answer.value()->result(), "first");
    EXPECT_TRUE(capture->lines().empty());  // a settled stream refuses silently
}

TEST(GenerateObserver, FailingDeliveryOfAnErrorIsPrintedNotRaised) {
    platform::headless::ScopedLogCapture capture;
    auto [answer, emitter] = Single<ResponseMessage>::pending();
    // The subscriber throws on delivery and has to be in place before onError runs, so that the
    // exception arises inside that call.
    answer.subscribe(
        [](const ResponseMessage&) { throw Failure("IllegalStateException", "boom"); });
    const GenerateObserver observer("req-4", emitter);

    // The exception from the subscriber is caught and logged as one line with its type and
    // message; the original "backend down" does not appear there.
    EXPECT_NO_THROW(observer.onError(Failure("backend down")));
    EXPECT_EQ(capture->lines(), std::vector<std::string>{"Ignorada:IllegalStateException: boom"});

    // A failing delivery of a value goes to whoever delivered it.
    auto [second, secondEmitter] = Single<ResponseMessage>::pending();
    // A fresh pair is used because the first answer is already settled and would not deliver
    // again.
    second.subscribe([](const ResponseMessage&) { throw std::runtime_error("observer"); });
    // Unlike onError, onNext lets the subscriber's exception through to its caller.
    EXPECT_THROW(GenerateObserver("req-5", secondEmitter).onNext(std::string("v")),
                 std::runtime_error);
}

TEST(GenerateObserver, IsAPlainObject) {
    auto [answer, emitter] = Single<ResponseMessage>::pending();
    // Both observers get the same id and emitter, so only object identity can tell them apart.
    const GenerateObserver a("id", emitter);
    const GenerateObserver b("id", emitter);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a);
    // Only the class name and the @ are compared; what follows is left open.
    EXPECT_TRUE(a.toString().starts_with("com.orvalis.microapps.login.model.GenerateObserver@"));
}

}  // namespace
}  // namespace tarvo::login
