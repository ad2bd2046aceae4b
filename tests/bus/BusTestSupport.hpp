#pragma once

#include <string>
#include <vector>

#include "bus/core/boundary/Subscribable.hpp"
#include "bus/service/Bus.hpp"

namespace tarvo::bus::testing {

// A handler that answers `result` under the request's id.
inline Handler answering(std::string result) {
    return [result](const RequestMessage& request) {
        return rx::Single<ResponseMessage>::just(ResponseMessage(request.id(), result));
    };
}

// A validator that fails with `message`.
inline Handler rejecting(std::string message) {
    return [message](const RequestMessage& request) {
        return rx::Single<ResponseMessage>::just(
            ResponseMessage(request.id(), std::nullopt, Failure(message)));
    };
}

// Everything the observer of a request's answer stream receives, as result or error text.
struct Answers {
    std::vector<std::string> texts;
    rx::Disposable handle;

    void observe(const rx::Observable<ResponseMessage>& stream) {
        handle = stream.subscribe(
            [this](const ResponseMessage& r) {
                texts.push_back(r.isSuccess() ? r.result().value_or("null") : r.error()->text());
            },
            [this](const Failure&) { texts.push_back("<error notice>"); },
            [this] { texts.push_back("<complete notice>"); });
    }
};

// How many subscriptions the calling thread's bus has issued so far ("t1", "t2", ...): a probe
// subscribes, reads its id and leaves.
inline int subscriptionsSoFar() {
    auto& bus = Bus::bus();
    std::string id;
    bus.subscribe("subscription-count-probe", [](const RequestMessage& r) {
           return rx::Single<ResponseMessage>::just(ResponseMessage(r.id()));
       }).subscribe([&id](const ResponseMessage& m) { id = m.id().value_or(""); });
    bus.unsubscribe(id);
    return std::stoi(id.substr(1)) - 1;
}

// Takes back, when it goes, every subscription the calling thread's bus issued while it lived,
// so that a test serving topics on a bus that outlives it (the main thread's) leaves that bus as
// it found it. What the subscriptions kept alive (a catalogue, a handler's captures) goes with
// them.
class SubscriptionsTakenBack {
  public:
    SubscriptionsTakenBack() : first_(subscriptionsSoFar() + 1) {}
    ~SubscriptionsTakenBack() {
        auto& bus = Bus::bus();
        for (int id = first_, last = subscriptionsSoFar(); id <= last; ++id) {
            bus.unsubscribe("t" + std::to_string(id));
        }
    }
    SubscriptionsTakenBack(const SubscriptionsTakenBack&) = delete;
    SubscriptionsTakenBack& operator=(const SubscriptionsTakenBack&) = delete;

  private:
    int first_;
};

}  // namespace tarvo::bus::testing
