/*
 * Queues tasks from any thread in a mutex-guarded deque and runs them oldest first when pumped.
 * Each task is taken out under the lock but run after its release, so it can post more. runUntil
 * sleeps on the condition variable that post signals.
 */
#include "platform/headless/ManualMainQueue.hpp"

#include "platform/Deadline.hpp"
#include "platform/MainQueueTask.hpp"

namespace tarvo::platform::headless {

ManualMainQueue::ManualMainQueue() : mainThread_(std::this_thread::get_id()) {}

void ManualMainQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

bool ManualMainQueue::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

std::function<void()> ManualMainQueue::take() {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return nullptr;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

bool ManualMainQueue::runOnce() {
    auto task = take();
    if (!task) return false;
    runMainQueueTask(task);
    return true;
}

std::size_t ManualMainQueue::runUntilIdle() {
    std::size_t count = 0;
    while (runOnce()) ++count;
    return count;
}

bool ManualMainQueue::runUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
    const auto deadline = deadlineAfter(std::chrono::steady_clock::now(), timeout);
    const auto posted = [&] { return !tasks_.empty(); };
    while (true) {
        // `done` is asked after the queue has drained and with the lock free, so it may itself
        // call post or pending.
        runUntilIdle();
        if (done()) return true;
        std::unique_lock lock(mutex_);
        if (!deadline) {
            posted_.wait(lock, posted);
        } else if (!posted_.wait_until(lock, *deadline, posted)) {
            // Time is up. The lock must go first, as take locks the same mutex; tasks posted at
            // the last moment still run.
            lock.unlock();
            runUntilIdle();
            return done();
        }
    }
}

std::size_t ManualMainQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace tarvo::platform::headless
