#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/bus/core/boundary/SubscribableService.hpp"
#include "sdktarvo/bus/core/userstory/BusStory.hpp"

namespace tarvo::bus {

// The bus through which the library's features and the host meet: one instance per thread,
// made on the thread's first use and living as long as the thread. Two threads never share
// topics, handlers, subscription ids or interceptors; the library uses the main thread's.
class SDKT_EXPORT Bus final : public SubscribableService {
public:
    // The calling thread's bus.
    static Bus& bus();

    using SubscribableService::subscribe;
    rx::Single<ResponseMessage> unsubscribe(const std::string& subscriptionId) override {
        return bus_.unsubscribe(subscriptionId);
    }
    rx::Single<ResponseMessage> subscribe(const std::string& topic, Handler function,
                                          ErrorHandler ex) override {
        return bus_.subscribe(topic, std::move(function), std::move(ex));
    }
    rx::Single<std::vector<ResponseMessage>> publish(const std::string& topic,
                                                     const RequestMessage& message) override {
        return bus_.publish(topic, message);
    }
    rx::Observable<ResponseMessage> publishAsync(const std::string& topic,
                                                 const RequestMessage& message) override {
        return bus_.publishAsync(topic, message);
    }
    rx::Single<ResponseMessage> publishAsyncWithoutResponse(const std::string& topic,
                                                            const RequestMessage& message) override {
        return bus_.publishAsyncWithoutResponse(topic, message);
    }
    bool intercept(const std::string& topic, std::int32_t priority, Handler function) override {
        return bus_.intercept(topic, priority, std::move(function));
    }

    Bus();

private:
    BusStory bus_;
};

}  // namespace tarvo::bus
