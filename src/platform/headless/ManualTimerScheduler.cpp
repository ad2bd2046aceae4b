/*
 * Fires timers on a clock that only advance moves. schedule stores each timer with its due time
 * and a running number; advance repeatedly picks the earliest, sets the clock to its due time and
 * runs its action, so an action sees the instant it was due. Timers that are invalidated or spent
 * stay in the list until a later pass of advance drops them.
 */
#include "platform/headless/ManualTimerScheduler.hpp"

#include <algorithm>

#include "foundation/Failure.hpp"
#include "platform/Deadline.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform::headless {

namespace {

// The time the manual clock never reaches: a timer due past what it holds never fires.
constexpr std::chrono::milliseconds kNever = std::chrono::milliseconds::max();

// A sum past what the clock holds becomes kNever instead of overflowing.
std::chrono::milliseconds later(std::chrono::milliseconds from, std::chrono::milliseconds by) {
    return deadlineAfter(from, by).value_or(kNever);
}

}  // namespace

class ManualTimerScheduler::ManualTimer final : public Timer {
  public:
    ManualTimer(std::chrono::milliseconds interval, bool repeats, std::chrono::milliseconds due,
                std::uint64_t order, std::function<void()> action)
        : interval(interval), repeats(repeats), due(due), order(order), action(std::move(action)) {}

    void invalidate() override { valid = false; }
    bool isValid() const override { return valid; }

    std::chrono::milliseconds interval;
    bool repeats;
    std::chrono::milliseconds due;
    std::uint64_t order;
    std::function<void()> action;
    bool valid = true;
};

std::shared_ptr<Timer> ManualTimerScheduler::schedule(std::chrono::milliseconds interval,
                                                      bool repeats, bool fireImmediately,
                                                      std::function<void()> action) {
    // A repeating timer of no interval would fire forever within one instant.
    interval = std::max(interval, std::chrono::milliseconds(1));
    auto timer =
        std::make_shared<ManualTimer>(interval, repeats, fireImmediately ? now_ : later(now_, interval),
                                      nextOrder_++, std::move(action));
    timers_.push_back(timer);
    return timer;
}

std::size_t ManualTimerScheduler::advance(std::chrono::milliseconds by) {
    const auto end = later(now_, by);
    std::size_t fired = 0;
    while (true) {
        std::erase_if(timers_, [](const auto& t) { return !t->valid; });
        auto next =
            std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
                return a->due != b->due ? a->due < b->due : a->order < b->order;
            });
        // With the clock at 0 and a repeating 10 ms timer, advance(25ms) fires at 10 and 20,
        // leaves the timer due at 30 and ends at 25.
        if (next == timers_.end() || (*next)->due > end || (*next)->due == kNever) break;
        auto timer = *next;  // the action may schedule timers and so move the vector
        now_ = timer->due;
        // The timer's next state is settled before its action runs: the action can invalidate a
        // repeating timer for good, and a one-shot timer already reads as not valid.
        if (timer->repeats) {
            timer->due = later(timer->due, timer->interval);
        } else {
            timer->valid = false;
        }
        ++fired;
        try {
            timer->action();
        } catch (...) {
            // A throwing action costs only its own firing; the clock and the other timers go on.
            printError("Timer: an action failed: {}", foundation::Failure::fromCurrentException());
        }
    }
    now_ = end;
    return fired;
}

std::size_t ManualTimerScheduler::activeTimers() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->valid; }));
}

}  // namespace tarvo::platform::headless
