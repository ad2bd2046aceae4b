#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tarvo::platform {

// A scheduled timer. The scheduler holds it until it is invalidated (or, when not repeating,
// until it has fired), so dropping the handle does not stop it.
class Timer {
  public:
    virtual ~Timer() = default;
    // It never fires again. Harmless when already invalid.
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// Timers on the main thread's loop.
class TimerScheduler {
  public:
    TimerScheduler() = default;
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;
    virtual ~TimerScheduler() = default;

    // Runs `action` on the main thread after `interval`, then, when `repeats`, every
    // `interval`. With `fireImmediately` the first firing is due at once (at the loop's next
    // turn, never inside this call). An action that throws is logged and the timer goes on.
    // Main thread.
    virtual std::shared_ptr<Timer> schedule(std::chrono::milliseconds interval, bool repeats,
                                            bool fireImmediately, std::function<void()> action) = 0;
};

}  // namespace tarvo::platform
