#pragma once

#include <memory>
#include <vector>

#include "platform/TimerScheduler.hpp"

typedef struct _GMainContext GMainContext;

namespace tarvo::platform::linux_impl {

// Timers as GLib timeout sources on a main context (the thread-default one of the thread that
// makes the scheduler, unless given). Destroying the scheduler stops every timer it made.
class GLibTimerScheduler final : public TimerScheduler {
  public:
    explicit GLibTimerScheduler(GMainContext* context = nullptr);
    ~GLibTimerScheduler() override;

    std::shared_ptr<Timer> schedule(std::chrono::milliseconds interval, bool repeats,
                                    bool fireImmediately, std::function<void()> action) override;

  private:
    class GLibTimer;
    GMainContext* context_;
    std::vector<std::shared_ptr<GLibTimer>> timers_;
};

}  // namespace tarvo::platform::linux_impl
