#pragma once

#include <atomic>
#include <memory>

#include "platform/HttpClient.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/linux/CurlHttpClient.hpp"

namespace tarvo::testing {

// What the clients of one test have sent and finished. A request is finished when its
// completion has run or has been dropped (its client went away first), so a test can wait for
// "every answer has run" instead of waiting for a while.
struct HttpTraffic {
    std::atomic<int> sent{0};
    std::atomic<int> finished{0};

    bool idle() const { return sent.load() == finished.load(); }
};

// libcurl against the loopback mock, counting into a shared `HttpTraffic`.
class CountingHttpClient final : public platform::HttpClient {
  public:
    CountingHttpClient(std::shared_ptr<HttpTraffic> traffic,
                       std::shared_ptr<platform::MainQueue> queue,
                       platform::HttpSettings settings = {})
        : traffic_(std::move(traffic)), queue_(queue), inner_(std::move(queue), settings) {}

    void send(platform::HttpRequest request, Completion completion) override {
        ++traffic_->sent;
        // Counted when the last copy of the completion goes, after it ran or when dropped. A
        // drop on a transfer thread posts nothing of its own, so it wakes the main queue.
        auto finish = std::shared_ptr<void>(
            nullptr, [traffic = traffic_, weakQueue = std::weak_ptr(queue_)](void*) {
                ++traffic->finished;
                auto queue = weakQueue.lock();
                if (queue && !queue->isMainThread()) queue->post([] {});
            });
        inner_.send(std::move(request),
                    [finish, completion = std::move(completion)](platform::HttpResult result) {
                        completion(std::move(result));
                    });
    }

  private:
    std::shared_ptr<HttpTraffic> traffic_;
    std::shared_ptr<platform::MainQueue> queue_;
    platform::linux_impl::CurlHttpClient inner_;
};

// Runs the main queue until no request is in flight and no task is queued (bounded like
// `runUntil`): what a test needs before it checks that nothing more arrives.
inline bool settle(platform::headless::ManualMainQueue& queue, const HttpTraffic& traffic) {
    return queue.runUntil([&] { return traffic.idle() && queue.pending() == 0; });
}

}  // namespace tarvo::testing
