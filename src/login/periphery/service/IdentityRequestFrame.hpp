#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/rx/Single.hpp"
#include "platform/HttpClient.hpp"
#include "platform/NsQueueDispatcher.hpp"

namespace tarvo::login {

// One request of the identity client.
struct IdentityCall {
    // Names the operation in its catch label ("Estoy en catch de <operation>:").
    std::string operation;
    platform::HttpRequest request;
    // Turns every failure without an answer into a user sentence through the error table,
    // instead of the catch label (user info).
    bool mapsEveryFailure = false;
};

// What every operation of the identity client shares: the request runs as a task of the login
// dispatcher, and its one outcome settles the operation's stream on the main queue.
//
// An answer of status 300 or more fails the stream with the user sentence of its error body; an
// unresolvable host with "No hay comunicación con el servidor, intentar mas tarde"; anything
// else, after the catch label, with the failure itself. No failure leaves the completion.
class IdentityRequestFrame {
  public:
    IdentityRequestFrame(std::shared_ptr<platform::HttpClient> client,
                         std::shared_ptr<const platform::MainThreadDispatcher> dispatcher)
        : client_(std::move(client)), dispatcher_(std::move(dispatcher)) {}

    // Starts `call` and returns its stream; `read` turns an accepted answer (status below 300)
    // into the value and throws when it cannot. Throws off the main thread, before anything is
    // sent.
    template <class T>
    foundation::rx::Single<T> start(IdentityCall call,
                                    std::function<T(const platform::HttpResponse&)> read) const {
        auto pending = foundation::rx::Single<T>::pending();
        auto single = pending.first;
        auto emitter = pending.second;
        run(
            std::move(call),
            [emitter, read = std::move(read)](const platform::HttpResponse& response) {
                emitter.onSuccess(read(response));
            },
            [emitter](const foundation::Failure& failure) { emitter.onError(failure); });
        return single;
    }

    // The answer read strictly as R; an answer not marked as JSON is a failure.
    template <class R>
    static R jsonBody(const platform::HttpResponse& response) {
        requireJson(response);
        return foundation::record::read<R>(response.body, foundation::record::Mode::Strict);
    }

    // The error body with the gateway's three known failure pages replaced by error records.
    static std::string gatewayRewritten(std::string body);

  private:
    using Accept = std::function<void(const platform::HttpResponse&)>;
    using Fail = std::function<void(const foundation::Failure&)>;

    static void requireJson(const platform::HttpResponse& response);
    void run(IdentityCall call, Accept accept, Fail fail) const;
    static void settle(const IdentityCall& call, const platform::HttpResult& result,
                       const Accept& accept, const Fail& fail);
    static void failWithoutAnswer(const IdentityCall& call, const foundation::Failure& failure,
                                  const Fail& fail);

    std::shared_ptr<platform::HttpClient> client_;
    std::shared_ptr<const platform::MainThreadDispatcher> dispatcher_;
};

}  // namespace tarvo::login
