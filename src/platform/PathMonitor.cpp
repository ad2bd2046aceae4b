/*
 * Carries network paths from a platform watcher to one handler through the main queue. The handler
 * is stored before watching begins, since a report may follow at once. Each report posts a copy of
 * the path with shared ownership of the handler and the cancelled flag, so an update that runs
 * after the monitor is gone finds it cancelled.
 */
#include "platform/PathMonitor.hpp"

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {

// What the monitor shares with the updates it has queued: they check it when they run.
struct PathMonitor::Shared {
    UpdateHandler handler;
    bool cancelled = false;
};

PathMonitor::PathMonitor(std::shared_ptr<MainQueue> mainQueue)
    : mainQueue_(std::move(mainQueue)), shared_(std::make_shared<Shared>()) {}

// Sets the flag only: endWatching is virtual, and the derived part is already destroyed by now.
PathMonitor::~PathMonitor() { shared_->cancelled = true; }

void PathMonitor::start(UpdateHandler handler) {
    if (started_ || shared_->cancelled) return;
    started_ = true;
    shared_->handler = std::move(handler);
    beginWatching();
}

void PathMonitor::cancel() {
    if (shared_->cancelled) return;
    shared_->cancelled = true;
    if (started_) endWatching();
}

void PathMonitor::report(const NetworkPath& path) {
    if (shared_->cancelled || !mainQueue_) return;
    mainQueue_->post([shared = shared_, path] {
        if (shared->cancelled) return;
        try {
            shared->handler(path);
        } catch (...) {
            printError("PathMonitor: {}", foundation::Failure::fromCurrentException());
        }
    });
}

}  // namespace tarvo::platform
