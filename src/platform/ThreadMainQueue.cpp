#include "platform/ThreadMainQueue.hpp"

#include <optional>

#include "foundation/Failure.hpp"
#include "platform/Deadline.hpp"
#include "platform/MainQueueTask.hpp"

namespace tarvo::platform {

ThreadMainQueue::ThreadMainQueue() : mainThread_(std::this_thread::get_id()) {}

ThreadMainQueue::~ThreadMainQueue() = default;

void ThreadMainQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
}

bool ThreadMainQueue::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

// Hidden: the queue is exported, its insides are not.
struct __attribute__((visibility("hidden"))) ThreadMainQueue::Runner {
    // Runs tasks until `done` (when given) holds, stop() or the deadline (when given); answers
    // the last value of `done`. A stop asked on the main thread belongs to the run in progress
    // (or the next one): whichever way that run returns, it is spent. A stop asked from another
    // thread cannot know which run it meets, so it stays until it has ended one: a run that
    // answers that its condition held did not end by it, even when the stop is what woke it.
    static bool run(ThreadMainQueue& queue, const std::function<bool()>& done,
                    std::optional<std::chrono::steady_clock::time_point> deadline) {
        if (!queue.isMainThread()) {
            throw foundation::Failure("IllegalThreadAccess",
                                      "ThreadMainQueue.run must be called on its main thread");
        }
        struct SpendStops {
            ThreadMainQueue& queue;
            bool endedByStop = false;
            bool held = false;
            ~SpendStops() {
                std::lock_guard lock(queue.mutex_);
                queue.stopFromMainThread_ = false;
                if (endedByStop && !held) queue.stopFromOtherThread_ = false;
            }
        } spendStops{queue};
        const auto holds = [&] { return done && done(); };
        bool ranOne = false;
        while (!holds()) {
            std::function<void()> task;
            {
                std::unique_lock lock(queue.mutex_);
                const auto stopped = [&] {
                    return queue.stopFromMainThread_ || queue.stopFromOtherThread_;
                };
                const auto ready = [&] { return stopped() || !queue.tasks_.empty(); };
                if (!deadline) {
                    queue.changed_.wait(lock, ready);
                } else if (!queue.changed_.wait_until(lock, *deadline, ready)) {
                    break;
                }
                if (stopped()) {
                    spendStops.endedByStop = true;
                    break;
                }
                // The bound holds between tasks too, so tasks that keep coming (one that posts
                // itself again, another thread's stream) do not keep the run past it; the
                // first task runs whatever the time, so every run makes progress.
                if (ranOne && deadline && std::chrono::steady_clock::now() >= *deadline) break;
                task = std::move(queue.tasks_.front());
                queue.tasks_.pop_front();
            }
            runMainQueueTask(task);
            ranOne = true;
        }
        spendStops.held = holds();
        return spendStops.held;
    }
};

void ThreadMainQueue::run() { Runner::run(*this, {}, std::nullopt); }

bool ThreadMainQueue::runUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds bound) {
    return Runner::run(*this, done, deadlineAfter(std::chrono::steady_clock::now(), bound));
}

void ThreadMainQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        (isMainThread() ? stopFromMainThread_ : stopFromOtherThread_) = true;
    }
    changed_.notify_all();
}

}  // namespace tarvo::platform
