#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bus/core/boundary/Subscribable.hpp"
#include "foundation/rx/PublishSubject.hpp"

namespace tarvo::bus {

// The bus engine: topics, the handlers subscribed to them, subscription ids and interceptors.
//
// Delivery is synchronous: publishing runs every handler of the topic, in subscription order,
// on the calling thread, before the call returns; each handler's immediate answer goes into the
// request's answer stream before the next handler runs, and a later answer when it comes.
// Re-entrant: a handler may publish, subscribe or unsubscribe. A delivery in progress goes to
// the handlers subscribed when it started that are still subscribed when their turn comes.
class CommonServiceBus final : public Subscribable {
public:
    bool intercept(const std::string& topic, std::int32_t priority, Handler function) override;
    bool isSubscribed(const std::string& subscriptionId) override;
    bool unsubscribe(const std::string& subscriptionId) override;
    rx::Single<ResponseMessage> subscribe(const std::string& topic, Handler function,
                                          ErrorHandler ex) override;
    rx::Single<std::vector<ResponseMessage>> publish(const std::string& topic,
                                                     const RequestMessage& message) override;
    rx::Observable<ResponseMessage> publishAsync(const std::string& topic,
                                                 const RequestMessage& message) override;
    bool publishAsyncWithoutResponse(const std::string& topic,
                                     const RequestMessage& message) override;
    bool topicExists(const std::string& topic) override;
    bool addTopic(const std::string& topic) override;

private:
    struct Interceptor {
        std::int32_t priority;
        Handler validator;
    };

    using TopicEntry = std::pair<const std::string, rx::PublishSubject<RequestMessage>>;

    std::string getNextID();
    // The topic's entry, or null. The use case asks whether a topic exists right before
    // publishing on it, so the last entry found is remembered and the second question costs
    // a comparison instead of a hash lookup. Entries stay where they are while the map grows;
    // the remembered one is forgotten when its topic is removed.
    const TopicEntry* find(const std::string& topic) const;
    // Delivers `message` to the topic's handlers. The topic's subject is used where the map
    // keeps it, without a counted handle: a subject whose topic is removed during a delivery
    // is kept among the retired ones until the outermost delivery is over.
    void deliver(const std::string& topic, const RequestMessage& message);
    std::optional<ResponseMessage> validateByInterceptors(const std::string& topic,
                                                          const RequestMessage& message);
    void cleanUp(const std::string& topic);

    std::unordered_map<std::string, rx::PublishSubject<RequestMessage>> requests_;
    std::unordered_map<std::string, std::string> requestSubscriptions_;
    std::unordered_map<std::string, rx::Disposable> subscriptions_;
    std::unordered_map<std::string, std::vector<Interceptor>> interceptors_;
    mutable const TopicEntry* lastFound_ = nullptr;
    int delivering_ = 0;
    std::vector<rx::PublishSubject<RequestMessage>> retired_;
    const std::string idPreffix_ = "t";
    std::int64_t id_ = 0;
};

}  // namespace tarvo::bus
