#pragma once

#include <functional>

namespace tarvo::platform {

// Runs one task of a main queue: a task that throws is reported on the log as an error and
// the queue goes on.
void runMainQueueTask(const std::function<void()>& task);

}  // namespace tarvo::platform
