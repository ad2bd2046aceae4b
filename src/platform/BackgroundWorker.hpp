#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvo::platform {

// One thread that runs jobs one after another, in the order they were submitted. A job reports
// its own outcome (it posts it to the main queue); what a job throws goes no further and is not
// printed. Destroying the worker drops the jobs not yet begun, lets the running one finish and
// joins the thread, so nothing runs once the destructor has returned. Jobs must not own the
// worker's owner: its destructor would then run on the worker thread.
class BackgroundWorker {
  public:
    BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;
    ~BackgroundWorker();

    // Queues `job`; any thread. Ignored once the worker is being destroyed.
    void submit(std::function<void()> job);

    // Jobs queued and not yet begun.
    std::size_t pending() const;

  private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarvo::platform
