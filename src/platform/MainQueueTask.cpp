#include "platform/MainQueueTask.hpp"

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {

void runMainQueueTask(const std::function<void()>& task) {
    try {
        if (task) task();
    } catch (...) {
        printTextError("MainQueue: a task failed: " +
                   foundation::Failure::fromCurrentException().text());
    }
}

}  // namespace tarvo::platform
