#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/MainQueue.hpp"

namespace tarvo::platform {

// The main queue of a host without a GUI toolkit: the host runs it on its main thread, the
// thread that created it, and every task posted from any thread runs there, in order.
//
//   ThreadMainQueue queue;                 // on the main thread
//   ... start the library's topics ...
//   queue.run();                           // returns after queue.stop()
//   queue.runUntil([&] { return answered; }, std::chrono::seconds(20));   // or for a while
class SDKT_EXPORT ThreadMainQueue final : public MainQueue {
public:
    ThreadMainQueue();
    // Tasks still queued are dropped without running.
    ~ThreadMainQueue() override;

    void post(std::function<void()> task) override;
    bool isMainThread() const override;

    // Runs the queued tasks one by one, waiting for more when none is queued, until stop() is
    // called; then returns after the task in progress, leaving later tasks queued for the next
    // run(). Call on the main thread only: elsewhere it throws a Failure of type
    // "IllegalThreadAccess" and runs nothing.
    void run();
    // Runs the queued tasks as run() does until `done` holds or `bound` has passed, and
    // answers the last value of `done`. `done` is asked on the main thread before the first
    // task and after each one, so what a task changes is seen at once; a change made on another
    // thread is seen after the next task (posting one wakes the queue). The bound is looked
    // at between tasks as well as while waiting, so tasks that keep coming (one that posts
    // itself again, another thread's stream) do not keep it running past the bound; the task
    // in progress runs to its end, and the first task queued runs even when the bound has
    // passed by then. stop() ends it as it ends run(). A bound past what the clock holds
    // (milliseconds::max() among them) is no bound. Main thread only, as run().
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);
    // Makes the current run() or runUntil() return, or the next one when none is running.
    // Each stop ends at most one run. A stop asked on the main thread (by a task, or between
    // runs) belongs to the run in progress, or the next: when that run returns for another
    // reason first (its `done` held, its bound passed), the stop is spent with it, so a task
    // that answers and stops does not end the next run before it starts. A stop asked from
    // another thread is never lost: it ends the run in progress or, when that run returns
    // first for another reason (a runUntil whose `done` holds as it returns, even when the stop
    // is what woke it), the next one. Safe from any thread and from a task.
    void stop();

private:
    // What run() and runUntil() share; the library's own.
    struct Runner;

    const std::thread::id mainThread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool stopFromMainThread_ = false;   // spent by the run it meets, however that returns
    bool stopFromOtherThread_ = false;  // kept until it has ended a run
};

}  // namespace tarvo::platform
