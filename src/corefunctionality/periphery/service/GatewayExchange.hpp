#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Failure.hpp"
#include "foundation/rx/Single.hpp"
#include "platform/HttpClient.hpp"
#include "platform/BackendRefusal.hpp"
#include "platform/LogLine.hpp"
#include "platform/NsQueueDispatcher.hpp"

namespace tarvo::corefunctionality {

// One gateway request as a client describes it; the exchange adds the gateway key and the
// JSON headers.
struct GatewayRequest {
    std::string method;
    std::string url;
    // Sent first, in this order.
    std::vector<platform::HttpHeader> headers;
    // Sent as application/json when present, also when empty.
    std::optional<std::string> jsonBody;
};

// How one client turns the outcome of its request into its stream's value. A throw from
// `accepted` or `rejected` goes to `failed`; a throw from `failed` fails the stream.
template <class T>
struct GatewayAnswer {
    // An answer with a status below 300.
    std::function<T(const platform::HttpResponse&)> accepted;
    // An answer with a status of 300 or more.
    std::function<T(const platform::HttpResponse&)> rejected;
    // Anything else: the request could not be built or sent, an answer could not be read, or
    // an observer failed while receiving the value.
    std::function<T(const foundation::Failure&)> failed;
};

// The transport that the payment-gateway clients share: their HTTP client, the core functions'
// main-queue dispatcher and the gateway key. Copies share the client.
class GatewayExchange {
  public:
    GatewayExchange(std::shared_ptr<platform::HttpClient> client,
                    std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
                    std::string apiKey);

    // Sends the request that `build` describes from a task of the main queue, never inside
    // this call, and settles the stream exactly once through `answer` on the main queue.
    // Throws, before anything is sent, on any thread but the main thread. `build` runs inside
    // the task, so a request that cannot be built is answered like any other failure.
    template <class T>
    foundation::rx::Single<T> send(std::function<GatewayRequest()> build,
                                   GatewayAnswer<T> answer) const {
        const platform::NsQueueDispatcher& dispatcher = dispatcher_->get();
        auto [stream, emitter] = foundation::rx::Single<T>::pending();
        dispatcher.dispatch([self = *this, build = std::move(build), answer = std::move(answer),
                             emitter = emitter] {
            try {
                // The completion keeps the client: a client that goes away drops its answers.
                self.client_->send(self.complete(build()), [client = self.client_, answer,
                                                            emitter](platform::HttpResult result) {
                    settle(emitter, answer, [&] { return read(answer, result); });
                });
            } catch (...) {
                const auto failure = foundation::Failure::fromCurrentException();
                settle(emitter, answer, [&]() -> T { return answer.failed(failure); });
            }
        });
        return stream;
    }

    // The body as text, decoded from the charset that the answer declares (UTF-8 when it
    // declares none). Throws for a charset it cannot read.
    static std::string bodyText(const platform::HttpResponse& response);

  private:
    platform::HttpRequest complete(GatewayRequest request) const;

    template <class T>
    static T read(const GatewayAnswer<T>& answer, const platform::HttpResult& result) {
        if (!result.ok()) throw platform::transportFailure(result);
        if (result.response->status >= 300) return answer.rejected(*result.response);
        return answer.accepted(*result.response);
    }

    // Hands the value over inside the guard, so that an observer failing on it counts as a
    // failure of the request (the client reports it); the stream still settles only once.
    template <class T, class Outcome>
    static void settle(const typename foundation::rx::Single<T>::Emitter& emitter,
                       const GatewayAnswer<T>& answer, Outcome outcome) {
        std::optional<foundation::Failure> failure;
        try {
            emitter.onSuccess(outcome());
            return;
        } catch (...) {
            failure = foundation::Failure::fromCurrentException();
        }
        try {
            emitter.onSuccess(answer.failed(*failure));
            return;
        } catch (...) {
            failure = foundation::Failure::fromCurrentException();
        }
        try {
            emitter.onError(*failure);
        } catch (...) {
            // An observer failed on the failure itself: there is nobody left to tell.
        }
    }

    std::shared_ptr<platform::HttpClient> client_;
    std::shared_ptr<const platform::MainThreadDispatcher> dispatcher_;
    std::string apiKey_;
};

// The answer of the clients whose stream never fails: the body of an accepted answer; for a
// rejected one "BadResponse:" and its body on the log, then `rejectedText` (the body itself
// when absent); for any other failure `failureLine` with the failure, then `unexpectedText`. A
// rejected body that cannot be read counts as any other failure.
template <class T>
GatewayAnswer<T> answerAsText(foundation::text::Format<foundation::Failure> failureLine,
                              std::optional<std::string> rejectedText, std::string unexpectedText) {
    return GatewayAnswer<T>{
        .accepted =
            [](const platform::HttpResponse& response) {
                return T(GatewayExchange::bodyText(response));
            },
        .rejected =
            [rejectedText = std::move(rejectedText)](const platform::HttpResponse& response) {
                std::string body = GatewayExchange::bodyText(response);
                platform::printError("BadResponse:{}", platform::json(body));
                return T(rejectedText.value_or(std::move(body)));
            },
        .failed =
            [failureLine,
             unexpectedText = std::move(unexpectedText)](const foundation::Failure& failure) {
                platform::printError(failureLine, failure);
                return T(unexpectedText);
            },
    };
}

}  // namespace tarvo::corefunctionality
