/*
 * Turns caller spelling of topics into the lower-case keys the Subscribable works with, and
 * refuses to publish where no such key exists. The three publish calls go through onServedTopic,
 * which remembers the last topic and its key so that repeated publishing skips the conversion.
 * Subscribing instead creates a missing topic, and intercepting does not ask whether one exists.
 * That remembered pair and the nesting depth are plain unlocked members, so an instance belongs to
 * one thread at a time.
 */
#include "bus/core/userstory/BusStory.hpp"

#include "bus/core/domain/UnservedTopic.hpp"
#include "bus/core/userstory/Topic.hpp"
#include "foundation/MadeFailure.hpp"

namespace tarvo::bus {

BusStory::BusStory(std::shared_ptr<Subscribable> subscribable)
    : subscribable_(std::move(subscribable)) {}

std::string BusStory::servedTopic(const std::string& topic) const {
    std::string key = lowerCased(topic);
    if (!subscribable_->topicExists(key)) throw unservedTopic(topic);
    return key;
}

template <class Call>
decltype(auto) BusStory::onServedTopic(const std::string& topic, Call&& call) {
    // A handler may publish again while an outer call still reads lastKey_ by reference, so a
    // nested publish builds its own key and leaves the pair alone.
    if (publishing_ > 0) return call(servedTopic(topic));
    struct Publishing {
        int& depth;
        ~Publishing() { --depth; }
    } publishing{++publishing_};
    if (topic != lastTopic_) {
        lastTopic_.clear();  // a failure below leaves no pair that does not match
        lastKey_.assign(topic);
        lowerCaseInPlace(lastKey_);
        lastTopic_.assign(topic);
    }
    // Asked on every publish, even for the remembered topic, because its last handler may have
    // unsubscribed since.
    if (!subscribable_->topicExists(lastKey_)) throw unservedTopic(topic);
    return call(static_cast<const std::string&>(lastKey_));
}

rx::Single<ResponseMessage> BusStory::subscribe(const std::string& topic, Handler function,
                                                ErrorHandler ex) {
    const std::string key = lowerCased(topic);
    if (!subscribable_->topicExists(key)) subscribable_->addTopic(key);
    return subscribable_->subscribe(key, std::move(function), std::move(ex));
}

rx::Single<std::vector<ResponseMessage>> BusStory::publish(const std::string& topic,
                                                           const RequestMessage& message) {
    return onServedTopic(topic, [&](const std::string& key) {
        return subscribable_->publish(key, message);
    });
}

rx::Observable<ResponseMessage> BusStory::publishAsync(const std::string& topic,
                                                       const RequestMessage& message) {
    return onServedTopic(topic, [&](const std::string& key) {
        return subscribable_->publishAsync(key, message);
    });
}

rx::Single<ResponseMessage> BusStory::publishAsyncWithoutResponse(const std::string& topic,
                                                                  const RequestMessage& message) {
    const bool delivered = onServedTopic(topic, [&](const std::string& key) {
        // Placed after the topic check, so a refused topic leaves the request open.
        message.complete();  // handlers still run, but none of their answers is passed on
        return subscribable_->publishAsyncWithoutResponse(key, message);
    });
    return rx::Single<ResponseMessage>::just(ResponseMessage(
        message.id(), delivered ? "{'status':'delivered'}" : "{'status':'not delivered'}"));
}

// Failures come back inside the answer; one without an error means the subscription was removed.
rx::Single<ResponseMessage> BusStory::unsubscribe(const std::string& subscriptionId) {
    ResponseMessage answer;
    try {
        if (!subscribable_->isSubscribed(subscriptionId)) {
            answer.setError(foundation::madeFailure("Failure",
                                                    "No subscription was found under id: {}",
                                                    foundation::text::token(subscriptionId)));
        } else if (!subscribable_->unsubscribe(subscriptionId)) {
            answer.setError(Failure("Unsubscribe process could not succeed"));
        }
    } catch (...) {
        answer.setError(Failure::fromCurrentException());
    }
    return rx::Single<ResponseMessage>::just(std::move(answer));
}

bool BusStory::intercept(const std::string& topic, std::int32_t priority, Handler function) {
    return subscribable_->intercept(lowerCased(topic), priority, std::move(function));
}

}  // namespace tarvo::bus
