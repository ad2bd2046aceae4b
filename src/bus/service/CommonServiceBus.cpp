#include "bus/service/CommonServiceBus.hpp"

#include <algorithm>

#include "bus/core/userstory/Topic.hpp"
#include "foundation/MadeFailure.hpp"

namespace tarvo::bus {

namespace {

constexpr const char* kRejected =
    "Message was not delivered due to it does not satisfied some interceptors validations: ";

// A topic is a name from the bus's own table, but the one asked for may come from a page.
Failure noTopic(const std::string& topic) {
    return foundation::madeFailure("Failure", "There is no topic {}",
                                   foundation::text::token(topic));
}

// Runs a handler on a delivered request and passes its answers into the request's stream.
// A throwing handler is reported to `ex` (or dropped) so the other handlers still run; a
// failure thrown by `ex` itself ends the delivery and reaches the publisher.
rx::Observer<RequestMessage> dispatchObserver(Handler function, ErrorHandler ex) {
    return rx::Observer<RequestMessage>{[function = std::move(function),
                                         ex = std::move(ex)](const RequestMessage& request) {
        try {
            if (request.emitter().isCompleted()) {
                (void)function(request);  // runs, but nobody may hear its answer
                return;
            }
            rx::Single<ResponseMessage> answer = function(request);
            // An answer given at once goes straight into the request's stream, moved when the
            // handler kept no copy of its stream.
            if (ResponseMessage* now = answer.valueForLastReader()) {
                request.emitter().onNext(std::move(*now));
                return;
            }
            if (const ResponseMessage* now = answer.value()) {
                request.emitter().onNext(*now);
                return;
            }
            answer.subscribe([emitter = request.emitter()](const ResponseMessage& later) {
                // Refused silently when the request completed before a late answer came.
                emitter.onNext(later);
            });
        } catch (...) {
            Failure failure = Failure::fromCurrentException();
            if (ex) ex(failure);
        }
    }};
}

}  // namespace

std::string CommonServiceBus::getNextID() { return lowerCased(idPreffix_ + std::to_string(++id_)); }

const CommonServiceBus::TopicEntry* CommonServiceBus::find(const std::string& topic) const {
    if (lastFound_ && lastFound_->first == topic) return lastFound_;
    auto it = requests_.find(topic);
    if (it == requests_.end()) return nullptr;
    lastFound_ = &*it;
    return lastFound_;
}

void CommonServiceBus::deliver(const std::string& topic, const RequestMessage& message) {
    const TopicEntry* entry = find(topic);
    if (!entry) throw noTopic(topic);
    ++delivering_;
    struct Delivering {
        CommonServiceBus& bus;
        ~Delivering() {
            if (--bus.delivering_ != 0 || bus.retired_.empty()) return;
            // Dropped outside the list: a handler let go here may publish again.
            auto gone = std::move(bus.retired_);
            bus.retired_.clear();
        }
    } delivering{*this};
    // Reads the subject's state once, at the start: the entry may go meanwhile, the state not.
    entry->second.onNextKeptByCaller(message);
}

rx::Single<ResponseMessage> CommonServiceBus::subscribe(const std::string& topic, Handler function,
                                                        ErrorHandler ex) {
    const TopicEntry* entry = find(topic);
    if (!entry) throw noTopic(topic);
    try {
        std::string id = getNextID();
        rx::Disposable handle =
            entry->second.subscribe(dispatchObserver(std::move(function), std::move(ex)));
        subscriptions_.emplace(id, handle);
        requestSubscriptions_.emplace(id, topic);
        return rx::Single<ResponseMessage>::just(ResponseMessage(std::move(id)));
    } catch (...) {
        return rx::Single<ResponseMessage>::just(
            ResponseMessage(std::nullopt, std::nullopt, Failure::fromCurrentException()));
    }
}

rx::Observable<ResponseMessage> CommonServiceBus::publishAsync(const std::string& topic,
                                                               const RequestMessage& message) {
    if (auto rejection = validateByInterceptors(topic, message)) {
        message.emitter().onNext(*rejection);
    } else {
        deliver(topic, message);
    }
    return message.observable();
}

bool CommonServiceBus::publishAsyncWithoutResponse(const std::string& topic,
                                                   const RequestMessage& message) {
    try {
        if (validateByInterceptors(topic, message)) return false;
        deliver(topic, message);
        return true;
    } catch (...) {
        return false;
    }
}

rx::Single<std::vector<ResponseMessage>> CommonServiceBus::publish(const std::string& topic,
                                                                   const RequestMessage& message) {
    if (!find(topic)) throw noTopic(topic);
    // Collects what the handlers answer during this delivery, beside the publisher's own
    // stream (the request was released at construction, so this takes no backlog from it).
    std::vector<ResponseMessage> answers;
    rx::Disposable collecting = message.emitter().attach(rx::Observer<ResponseMessage>{
        [&answers](const ResponseMessage& answer) { answers.push_back(answer); }});
    struct Detach {
        rx::Disposable& handle;
        ~Detach() { handle.dispose(); }
    } detach{collecting};
    deliver(topic, message);
    return rx::Single<std::vector<ResponseMessage>>::just(std::move(answers));
}

bool CommonServiceBus::intercept(const std::string& topic, std::int32_t priority,
                                 Handler function) {
    try {
        auto& list = interceptors_[topic];
        list.push_back(Interceptor{priority, std::move(function)});
        std::stable_sort(list.begin(), list.end(), [](const Interceptor& a, const Interceptor& b) {
            return a.priority > b.priority;
        });
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<ResponseMessage> CommonServiceBus::validateByInterceptors(
    const std::string& topic, const RequestMessage& message) {
    try {
        if (interceptors_.empty()) return std::nullopt;
        auto it = interceptors_.find(topic);
        if (it == interceptors_.end() || it->second.empty()) return std::nullopt;
        // A copy: a validator may add interceptors while it runs.
        const std::vector<Interceptor> list = it->second;

        // Every validator is asked before any answer is looked at.
        std::vector<rx::Single<ResponseMessage>> answers;
        answers.reserve(list.size());
        for (const auto& interceptor : list) answers.push_back(interceptor.validator(message));

        // Only what a validator has answered by now counts; a later answer is not waited for.
        std::string errors;
        for (const auto& answer : answers) {
            answer
                .subscribe([&errors](const ResponseMessage& r) {
                    if (!r.isSuccess()) errors += "\n" + r.error()->text();
                })
                .dispose();
        }
        if (errors.empty()) return std::nullopt;
        return ResponseMessage(message.id(), std::nullopt, Failure(kRejected + errors));
    } catch (...) {
        return ResponseMessage(message.id(), std::nullopt, Failure::fromCurrentException());
    }
}

bool CommonServiceBus::unsubscribe(const std::string& subscriptionId) {
    auto it = subscriptions_.find(subscriptionId);
    if (it == subscriptions_.end()) return false;
    try {
        rx::Disposable handle = it->second;
        handle.dispose();
    } catch (...) {
        Failure cause = Failure::fromCurrentException();
        throw foundation::madeFailureCausedBy("Failure", cause,
                                              "Unsubscribe process could not succeed due to : {}",
                                              foundation::text::messageOf(cause));
    }
    subscriptions_.erase(subscriptionId);
    auto topic = requestSubscriptions_.find(subscriptionId);
    if (topic != requestSubscriptions_.end()) {
        std::string name = std::move(topic->second);
        requestSubscriptions_.erase(topic);
        cleanUp(name);
    }
    return true;
}

void CommonServiceBus::cleanUp(const std::string& topic) {
    const std::string key = lowerCased(topic);
    for (const auto& [id, subscribed] : requestSubscriptions_) {
        if (lowerCased(subscribed) == key) return;
    }
    auto it = requests_.find(topic);
    if (it == requests_.end()) return;
    if (lastFound_ == &*it) lastFound_ = nullptr;
    if (delivering_ > 0) retired_.push_back(std::move(it->second));  // may be the one delivering
    requests_.erase(it);  // interceptors stay for a topic made anew
}

bool CommonServiceBus::isSubscribed(const std::string& subscriptionId) {
    return subscriptions_.count(subscriptionId) != 0;
}

bool CommonServiceBus::topicExists(const std::string& topic) { return find(topic) != nullptr; }

bool CommonServiceBus::addTopic(const std::string& topic) {
    // A topic that exists keeps its subject and handlers.
    return requests_.emplace(topic, rx::PublishSubject<RequestMessage>()).second;
}

}  // namespace tarvo::bus
