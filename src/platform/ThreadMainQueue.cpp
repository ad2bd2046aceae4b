#include "platform/ThreadMainQueue.hpp"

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

void ThreadMainQueue::run() {
    if (!isMainThread()) {
        throw foundation::Failure("IllegalThreadAccess",
                                  "ThreadMainQueue.run must be called on its main thread");
    }
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) {
                stopping_ = false;
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        runMainQueueTask(task);
    }
}

void ThreadMainQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

}  // namespace tarvo::platform
