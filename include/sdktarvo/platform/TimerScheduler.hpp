#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <chrono>
#include <functional>
#include <memory>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// A scheduled timer. The scheduler holds it until it is invalidated (or, when not repeating,
// until it has fired), so dropping the handle does not stop it.
class SDKT_EXPORT Timer {
  public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    virtual ~Timer() = default;
    // It never fires again. Harmless when already invalid.
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// Timers on the main thread's loop. The library's screens and devices measure their waits with
// one: a host whose main thread runs a loop of its own may give a camera its timers (Camera's
// constructor); the library's default runs on the GLib main context of the main thread.
class SDKT_EXPORT TimerScheduler {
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
