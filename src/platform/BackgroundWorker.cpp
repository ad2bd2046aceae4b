/*
 * Runs queued jobs on one thread, with a mutex guarding the queue and the stop flag, and a
 * condition variable waking the thread for either.
 */
#include "platform/BackgroundWorker.hpp"

#include <utility>

namespace tarvo::platform {

// The thread is the last member declared, so all that run() uses exists before it starts.
BackgroundWorker::BackgroundWorker() : thread_([this] { run(); }) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundWorker::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t BackgroundWorker::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void BackgroundWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            // Run without the lock, so a job may itself call submit().
            job();
        } catch (...) {
            // The job's outcome is its own to report; the worker goes on with the next.
        }
    }
}

}  // namespace tarvo::platform
