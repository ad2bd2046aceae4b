#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/bus/core/boundary/Subscribable.hpp"
#include "sdktarvo/bus/core/boundary/SubscribableService.hpp"

namespace tarvo::bus {

// The face of the bus over an engine: lower-cases topics, creates a topic when a handler
// subscribes to it, refuses to publish on a topic nobody serves, finishes fire-and-forget
// requests, and turns the engine's results into answers with fixed texts.
class SDKT_EXPORT BusStory final : public SubscribableService {
public:
    explicit BusStory(std::shared_ptr<Subscribable> subscribable);

    using SubscribableService::subscribe;
    rx::Single<ResponseMessage> unsubscribe(const std::string& subscriptionId) override;
    rx::Single<ResponseMessage> subscribe(const std::string& topic, Handler function,
                                          ErrorHandler ex) override;
    rx::Single<std::vector<ResponseMessage>> publish(const std::string& topic,
                                                     const RequestMessage& message) override;
    rx::Observable<ResponseMessage> publishAsync(const std::string& topic,
                                                 const RequestMessage& message) override;
    rx::Single<ResponseMessage> publishAsyncWithoutResponse(const std::string& topic,
                                                            const RequestMessage& message) override;
    bool intercept(const std::string& topic, std::int32_t priority, Handler function) override;

    Subscribable& subscribable() const { return *subscribable_; }

private:
    // The lower-cased topic; throws "No topic is registered under key: " + topic as passed.
    std::string servedTopic(const std::string& topic) const;
    // Calls `call` with the lower-cased topic when it is served, else throws as servedTopic.
    template <class Call>
    decltype(auto) onServedTopic(const std::string& topic, Call&& call);

    std::shared_ptr<Subscribable> subscribable_;
    // The last topic published on, as passed and lower-cased: publishing on it again compares
    // instead of building the key (an allocation for a topic over fifteen bytes). A publish made
    // while another runs (from a handler) builds its own key, as the outer engine call may
    // still read the kept one.
    std::string lastTopic_;
    std::string lastKey_;
    int publishing_ = 0;
};

}  // namespace tarvo::bus
