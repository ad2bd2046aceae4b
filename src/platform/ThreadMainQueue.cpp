#include "platform/ThreadMainQueue.hpp"

#include <optional>

#include "foundation/Failure.hpp"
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
    // the last value of `done`. However it returns, a stop asked before it returns is spent
    // with it: a stop belongs to the run it was asked for, never to a later one.
    static bool run(ThreadMainQueue& queue, const std::function<bool()>& done,
                    std::optional<std::chrono::steady_clock::time_point> deadline) {
        if (!queue.isMainThread()) {
            throw foundation::Failure("IllegalThreadAccess",
                                      "ThreadMainQueue.run must be called on its main thread");
        }
        struct SpendStop {
            ThreadMainQueue& queue;
            ~SpendStop() {
                std::lock_guard lock(queue.mutex_);
                queue.stopping_ = false;
            }
        } spendStop{queue};
        const auto holds = [&] { return done && done(); };
        while (!holds()) {
            std::function<void()> task;
            {
                std::unique_lock lock(queue.mutex_);
                const auto ready = [&] { return queue.stopping_ || !queue.tasks_.empty(); };
                if (!deadline) {
                    queue.changed_.wait(lock, ready);
                } else if (!queue.changed_.wait_until(lock, *deadline, ready)) {
                    break;
                }
                if (queue.stopping_) break;
                task = std::move(queue.tasks_.front());
                queue.tasks_.pop_front();
            }
            runMainQueueTask(task);
        }
        return holds();
    }
};

void ThreadMainQueue::run() { Runner::run(*this, {}, std::nullopt); }

bool ThreadMainQueue::runUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds bound) {
    return Runner::run(*this, done, std::chrono::steady_clock::now() + bound);
}

void ThreadMainQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

}  // namespace tarvo::platform
