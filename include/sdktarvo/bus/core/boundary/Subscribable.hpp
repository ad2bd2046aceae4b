#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/bus/core/domain/RequestMessage.hpp"
#include "sdktarvo/bus/core/domain/ResponseMessage.hpp"
#include "sdktarvo/foundation/rx/Observable.hpp"
#include "sdktarvo/foundation/rx/Single.hpp"

namespace tarvo::bus {

// A topic handler (or interceptor validator): takes a request and answers with a single-value
// stream of one answer, now or later.
using Handler = std::function<rx::Single<ResponseMessage>(const RequestMessage&)>;
// Receives the failure a handler throws.
using ErrorHandler = std::function<void(const Failure&)>;

// What a bus engine offers. Topics are used exactly as given. Every operation runs on the
// calling thread; an engine belongs to one thread.
class SDKT_EXPORT Subscribable {
public:
    Subscribable() = default;
    Subscribable(const Subscribable&) = delete;
    Subscribable& operator=(const Subscribable&) = delete;
    virtual ~Subscribable() = default;

    // Adds a validator run before every delivery on `topic` (which need not exist), higher
    // priority first. Answers whether it was added.
    virtual bool intercept(const std::string& topic, std::int32_t priority, Handler function) = 0;
    virtual bool isSubscribed(const std::string& subscriptionId) = 0;
    // Answers whether a subscription was removed; throws a Failure when detaching failed.
    virtual bool unsubscribe(const std::string& subscriptionId) = 0;
    // Answers a ResponseMessage whose id is the new subscription id, or whose error says why
    // there is none. Throws when the topic does not exist.
    virtual rx::Single<ResponseMessage> subscribe(const std::string& topic, Handler function,
                                                  ErrorHandler ex) = 0;
    // Delivers to the handlers without asking the interceptors; answers the answers the
    // handlers gave during the delivery. Throws when the topic does not exist.
    virtual rx::Single<std::vector<ResponseMessage>> publish(const std::string& topic,
                                                             const RequestMessage& message) = 0;
    // Delivers and answers the request's answer stream. Throws when the topic does not exist.
    virtual rx::Observable<ResponseMessage> publishAsync(const std::string& topic,
                                                         const RequestMessage& message) = 0;
    // Delivers; answers false on a rejection or any failure. Never throws.
    virtual bool publishAsyncWithoutResponse(const std::string& topic,
                                             const RequestMessage& message) = 0;
    virtual bool topicExists(const std::string& topic) = 0;
    virtual bool addTopic(const std::string& topic) = 0;
};

}  // namespace tarvo::bus
