#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// The main dispatch queue: everything in the library runs on one main thread, and work from
// other threads (HTTP completions, camera frames) reaches it through this queue.
class SDKT_EXPORT MainQueue {
public:
    MainQueue() = default;
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;
    virtual ~MainQueue() = default;

    // Queues `task` to run on the main thread after every task queued before it. Never runs it
    // inline, not even when called on the main thread. Safe to call from any thread. A task
    // that throws is reported on the log and does not stop the queue.
    virtual void post(std::function<void()> task) = 0;

    // Whether the calling thread is the main thread.
    virtual bool isMainThread() const = 0;
};

}  // namespace tarvo::platform
