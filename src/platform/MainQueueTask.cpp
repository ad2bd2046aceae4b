/*
 * Calls a queued task behind a catch-all, turning whatever it throws into a log line; an empty
 * function is skipped.
 */
#include "platform/MainQueueTask.hpp"

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {

void runMainQueueTask(const std::function<void()>& task) {
    try {
        if (task) task();
    } catch (...) {
        printError("MainQueue: a task failed: {}", foundation::Failure::fromCurrentException());
    }
}

}  // namespace tarvo::platform
