#pragma once

// The one shape of every bus-backed facade operation: build a request, publish it on the calling
// thread's bus, and turn its answers into the single-value stream the host receives. An
// operation gives only its topic, id, parameters, marker lines and how an answer maps to its
// value; the forms below cover the ways the operations read their answers.
//
// Every stream starts its work when it is made, holds its outcome until the host subscribes and
// keeps only its first outcome. No failure leaves an operation or a callback: a publish the bus
// refuses, an answer stream that fails and whatever a handler throws while reading an answer
// (an unreadable result) all fail the host's stream, and the request is finished.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/core/domain/RequestFinisher.hpp"
#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/rx/Single.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

using bus::ResponseMessage;
using foundation::Failure;
template <class T>
using Single = foundation::rx::Single<T>;
// A text result that may come without a value.
using Text = std::optional<std::string>;

// A fresh request id: a uniformly drawn signed 64-bit integer in decimal ("-" before a negative
// one, no leading zeros). Ids are labels only; nothing matches answers by them.
std::string getUUID();

// One request of an operation. Headers are the empty text unless an operation says otherwise.
struct BusCall {
    std::string topic;
    std::string id;
    Text parameters = std::string();
    Text headers = std::string();
    // Whether the host serves the topic; the library serves the others once started.
    bool hostServed = false;
};

// What a refused publish of `call` fails with; called inside the catch. The bus refusing one of
// the library's own topics on a thread where the library was not started means exactly that,
// and says so: "the library is not started on this thread" (the refusal is its cause). Any other
// failure is answered as it is.
Failure refusedPublish(const BusCall& call);
inline constexpr char kNotStartedOnThisThread[] = "the library is not started on this thread";

// The host's stream of one operation and the request whose answers feed it.
template <class T>
class Reply {
  public:
    Reply(foundation::rx::SingleEmitter<T> host, bus::RequestFinisher request)
        : host_(std::move(host)), request_(std::move(request)) {}

    // The first outcome counts; later ones change nothing.
    void value(T result) const { host_.onSuccess(std::move(result)); }
    void fail(const Failure& failure) const { host_.onError(failure); }
    bool settled() const { return host_.isSettled(); }
    // Finishes the request: later answers are dropped.
    void complete() const { request_.finish(); }

  private:
    foundation::rx::SingleEmitter<T> host_;
    bus::RequestFinisher request_;
};

// What an operation does with its request's answer stream.
template <class T>
struct AnswerHandlers {
    // Each answer. What it throws fails the host's stream and finishes the request.
    std::function<void(const ResponseMessage&, const Reply<T>&)> next;
    // Whether a failing answer stream prints "Error:" and its message first. Either way the
    // host's stream fails with it and the request is finished. (Our bus carries failures
    // inside answers and never fails a request's stream; the handler is there for any stream
    // that does.)
    bool errorLine = false;
    // The operation's own line for a failing answer stream, printed before the host's stream
    // fails; none when empty.
    std::function<void(const Failure&)> failureLine;
};
// A request's answer stream never tells its observers that it completed (a completed request
// lets them go without a notice), so there is no completion handler.

namespace detail {
// Runs one callback of an answer stream so that nothing leaves it.
template <class T, class Body>
void guarded(const Reply<T>& reply, Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        try {
            reply.fail(Failure::fromCurrentException());
        } catch (...) {
            platform::printError("A host observer failed on an operation's failure");
        }
        reply.complete();
    }
}
}  // namespace detail

// Publishes `call` and hands its answers to `handlers`.
template <class T>
Single<T> ask(const BusCall& call, AnswerHandlers<T> handlers) {
    auto pending = Single<T>::pending();
    const auto request = bus::MadeRequest::make(call.id, call.headers, call.parameters);
    const Reply<T> reply(pending.second, bus::RequestFinisher(request));
    try {
        bus::Bus::bus()
            .publishAsync(call.topic, request)
            .subscribe(
                [reply, next = std::move(handlers.next)](const ResponseMessage& answer) {
                    detail::guarded(reply, [&] { next(answer, reply); });
                },
                [reply, errorLine = handlers.errorLine,
                 failureLine = std::move(handlers.failureLine)](const Failure& failure) {
                    detail::guarded(reply, [&] {
                        if (errorLine) {
                            platform::printError("Error:{}", foundation::text::messageOf(failure));
                        }
                        if (failureLine) failureLine(failure);
                        reply.fail(failure);
                        reply.complete();
                    });
                });
    } catch (...) {
        // The bus refused the publish (nobody serves the topic on this thread).
        request.complete();
        detail::guarded(reply, [&] { reply.fail(refusedPublish(call)); });
    }
    return pending.first;
}

// Success-testing form: prints "ZuriRuvuvuziVuvazuza:::" and `name` (one of the library's
// operation names) for the answer; a success gives its result (absent stays absent), a failure
// answer prints "Internal Error:" and the error and fails the host's stream with that very error.
Single<Text> successTesting(const std::string& name, const BusCall& call, bool errorLine = false);
// The same with an answer line of the operation's own, printed by `answerLine`, in place of the
// name's.
using AnswerLine = std::function<void(const ResponseMessage& answer)>;
Single<Text> successTesting(AnswerLine answerLine, const BusCall& call, bool errorLine = false);

// Pass-through form: every answer, failure answers included, gives `valueOf(answer)` (which may
// print the operation's answer line).
template <class T>
Single<T> passThrough(const BusCall& call, std::function<T(const ResponseMessage&)> valueOf,
                      bool errorLine = false) {
    AnswerHandlers<T> handlers;
    handlers.next = [valueOf = std::move(valueOf)](const ResponseMessage& answer,
                                                   const Reply<T>& reply) {
        T result = valueOf(answer);
        reply.value(std::move(result));
        reply.complete();
    };
    handlers.errorLine = errorLine;
    return ask(call, std::move(handlers));
}

// How a value shows in an answer line. Answers come from backends and pages: a text shows as
// outside JSON (hidden whole when it is no JSON), an absent one as "null".
inline bool answerValue(bool value) { return value; }
inline foundation::text::Json answerValue(const std::string& value) {
    return platform::json(value);
}
inline std::optional<foundation::text::Json> answerValue(const Text& value) {
    return platform::jsonOrNull(value);
}
template <class T>
using AnswerValue = decltype(answerValue(std::declval<const T&>()));

// Mapped form: `work` does the operation's work with each answer (reading the result, opening a
// screen, publishing further requests; it finishes the request when it should) and gives the
// value; then `answerLine` is printed with the value and the value is emitted. To fail the host's
// stream, `work` throws (an answer's own error keeps its identity when thrown).
template <class T>
Single<T> mapped(const BusCall& call, foundation::text::Format<AnswerValue<T>> answerLine,
                 std::function<T(const ResponseMessage&, const Reply<T>&)> work) {
    AnswerHandlers<T> handlers;
    handlers.next = [answerLine, work = std::move(work)](const ResponseMessage& answer,
                                                         const Reply<T>& reply) {
        T result = work(answer, reply);
        platform::printLine(answerLine, answerValue(result));
        reply.value(std::move(result));
    };
    return ask(call, std::move(handlers));
}

// Reads the signed-in user's name from a "getUserInfo" result; throws when it cannot.
using UserNameReader = std::function<std::string(const std::string& userInfo)>;

// Two-stage form, for operations addressed by the signed-in user: publishes "getUserInfo" (a
// fresh id, empty headers and parameters); its first answer gives the name (a failure answer
// gives the empty name and does not fail the host's stream), and `stageTwo` makes the
// operation's own request with it. The host receives stage two's outcome. A success answer
// whose result cannot be read fails the host's stream.
template <class T>
Single<T> withUserName(UserNameReader read,
                       std::function<Single<T>(const std::string& userName)> stageTwo) {
    AnswerHandlers<T> handlers;
    auto started = std::make_shared<bool>(false);
    handlers.next = [read = std::move(read), stageTwo = std::move(stageTwo), started](
                        const ResponseMessage& answer, const Reply<T>& reply) {
        if (*started) return;
        *started = true;
        reply.complete();
        const std::string userName =
            answer.isSuccess() ? read(answer.result().value_or(std::string())) : std::string();
        stageTwo(userName).subscribe([reply](const T& value) { reply.value(value); },
                                     [reply](const Failure& failure) { reply.fail(failure); });
    };
    return ask(BusCall{"getUserInfo", getUUID()}, std::move(handlers));
}

}  // namespace tarvo::facade
