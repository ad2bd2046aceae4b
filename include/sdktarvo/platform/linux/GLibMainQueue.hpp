#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/MainQueue.hpp"

namespace tarvo::platform::linux_impl {

// The main queue of a Linux host: tasks run on GLib's default main context, the one GTK and
// WebKit dispatch on, in one source of their own, so they interleave with the toolkit's events.
// The main thread is the thread that made the queue; it runs the context (the host's GTK main
// loop, or runUntil). Any thread may post. Tasks still queued when the queue is destroyed are
// dropped without running; the queue is destroyed on the main thread, outside its own tasks.
class SDKT_EXPORT GLibMainQueue final : public MainQueue {
  public:
    GLibMainQueue();
    ~GLibMainQueue() override;

    // FIFO across every posting thread: tasks run in the order their posts returned.
    void post(std::function<void()> task) override;
    bool isMainThread() const override;

    // Iterates the main context (these tasks and everything else GLib dispatches there) until
    // `done` holds or `bound` has passed; answers the last value of `done`. A bound past what
    // the clock holds (milliseconds::max() among them) is no bound. Only the main thread may
    // call it: any other thread gets a Failure.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);

  private:
    struct State;
    std::unique_ptr<State> state_;
    const std::thread::id owner_;
};

}  // namespace tarvo::platform::linux_impl
