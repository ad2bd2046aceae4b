#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/TimerScheduler.hpp"

namespace tarvo::platform::headless {

// Timers on a clock that moves only when the test moves it. Firings happen inside `advance`,
// in the order of their due times (equal times: the timer scheduled first). A time past what
// the clock holds (an interval of milliseconds::max()) is never reached: such a timer never
// falls due, and the clock stops at its end.
class ManualTimerScheduler final : public TimerScheduler {
  public:
    std::shared_ptr<Timer> schedule(std::chrono::milliseconds interval, bool repeats,
                                    bool fireImmediately, std::function<void()> action) override;

    // Moves the clock forward by `by`, firing every timer that falls due on the way, each at
    // its due time. advance(0ms) fires what is due now (an immediate first firing).
    // Answers how many firings ran.
    std::size_t advance(std::chrono::milliseconds by);

    std::chrono::milliseconds now() const { return now_; }
    // Timers still valid.
    std::size_t activeTimers() const;

  private:
    class ManualTimer;
    std::chrono::milliseconds now_{0};
    std::uint64_t nextOrder_ = 0;
    std::vector<std::shared_ptr<ManualTimer>> timers_;
};

}  // namespace tarvo::platform::headless
