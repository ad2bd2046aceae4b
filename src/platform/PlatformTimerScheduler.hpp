#pragma once

#include <memory>

#include "platform/TimerScheduler.hpp"

namespace tarvo::platform {

// The system's timers for the calling thread's loop: on Linux GLib timers on the thread's
// default main context. Call on the main thread.
std::shared_ptr<TimerScheduler> makePlatformTimerScheduler();

}  // namespace tarvo::platform
