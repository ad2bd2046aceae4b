#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/bus/core/boundary/Subscribable.hpp"

namespace tarvo::bus {

// What features and the host call to use the bus. Topics are compared in lower case.
class SDKT_EXPORT SubscribableService {
public:
    SubscribableService() = default;
    SubscribableService(const SubscribableService&) = delete;
    SubscribableService& operator=(const SubscribableService&) = delete;
    virtual ~SubscribableService() = default;

    // Never throws: a failure is an answer whose error is set.
    virtual rx::Single<ResponseMessage> unsubscribe(const std::string& subscriptionId) = 0;
    // Creates the topic when missing. The answer's id is the subscription id to unsubscribe
    // later. `ex`, when given, receives every failure the handler throws.
    virtual rx::Single<ResponseMessage> subscribe(const std::string& topic, Handler function,
                                                  ErrorHandler ex) = 0;
    rx::Single<ResponseMessage> subscribe(const std::string& topic, Handler function) {
        return subscribe(topic, std::move(function), nullptr);
    }
    // The three publish operations throw a Failure "No topic is registered under key: <topic>"
    // (the topic as passed) when nobody serves the topic; nothing is delivered then.
    virtual rx::Single<std::vector<ResponseMessage>> publish(const std::string& topic,
                                                             const RequestMessage& message) = 0;
    // Delivers `message` and answers its answer stream. A subscriber to that stream receives
    // every answer until the request completes, whether or not the caller keeps `message`
    // (answers given during the call wait for the first subscriber). What nobody can hear any
    // more is freed: a request that no one holds and no one subscribes to.
    virtual rx::Observable<ResponseMessage> publishAsync(const std::string& topic,
                                                         const RequestMessage& message) = 0;
    // Completes `message` before delivering it, so no handler answer is passed on; answers
    // "{'status':'delivered'}" or "{'status':'not delivered'}" under the request's id.
    virtual rx::Single<ResponseMessage> publishAsyncWithoutResponse(
        const std::string& topic, const RequestMessage& message) = 0;
    virtual bool intercept(const std::string& topic, std::int32_t priority, Handler function) = 0;
};

}  // namespace tarvo::bus
