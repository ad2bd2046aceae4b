#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/MainQueue.hpp"

namespace tarvo::platform {

// Runs tasks of a feature on a dispatch queue: every start and every resumption of a task is a
// turn of its own on that queue.
class SDKT_EXPORT NsQueueDispatcher {
  public:
    explicit NsQueueDispatcher(std::shared_ptr<MainQueue> dispatchQueue = nullptr)
        : dispatchQueue_(std::move(dispatchQueue)) {}

    // Posts `block` to the queue; never runs it inline, not even on the queue's own thread.
    // Throws a Failure when the dispatcher has no queue.
    void dispatch(std::function<void()> block) const;

    const std::shared_ptr<MainQueue>& dispatchQueue() const { return dispatchQueue_; }

  private:
    std::shared_ptr<MainQueue> dispatchQueue_;
};

// A feature's dispatcher on the main queue, handed out on the main thread only: operations that
// start backend calls read it first, so a call from another thread fails before anything is
// sent.
class SDKT_EXPORT MainThreadDispatcher {
  public:
    // `name` appears in the failure of a read from another thread.
    MainThreadDispatcher(std::string name, std::shared_ptr<MainQueue> mainQueue)
        : name_(std::move(name)), dispatcher_(std::move(mainQueue)) {}
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;
    virtual ~MainThreadDispatcher() = default;

    // The dispatcher. Throws a Failure of type "IllegalThreadAccess" on any thread but the main
    // thread.
    const NsQueueDispatcher& get() const;

  private:
    std::string name_;
    NsQueueDispatcher dispatcher_;
};

}  // namespace tarvo::platform
