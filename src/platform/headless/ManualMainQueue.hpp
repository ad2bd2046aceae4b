#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/MainQueue.hpp"

namespace tarvo::platform::headless {

// A main queue that runs its tasks only when the test (or a headless host) pumps it.
// The main thread is the thread that created the queue. Any thread may post; only the main
// thread pumps.
class ManualMainQueue final : public MainQueue {
public:
    ManualMainQueue();

    void post(std::function<void()> task) override;
    bool isMainThread() const override;

    // Runs the oldest queued task, if any; answers whether one ran.
    bool runOnce();
    // Runs tasks, including the ones they post, until none is queued; answers how many ran.
    std::size_t runUntilIdle();
    // Runs tasks as they come until `done` holds or `timeout` has passed, waiting for posts from
    // other threads in between; answers the last value of `done`. The bound keeps a test that
    // waits for an answer that never comes from hanging; one past what the clock holds
    // (milliseconds::max()) is none.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

    std::size_t pending() const;

private:
    std::function<void()> take();

    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace tarvo::platform::headless
