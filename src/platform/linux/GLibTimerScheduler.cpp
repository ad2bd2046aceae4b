/*
 * Runs actions after a delay or at intervals as timeout sources on a GLib main context. Scheduling
 * creates a timer, arms it and keeps a shared reference, so it goes on firing even if the caller
 * drops the returned handle. GLib then calls back into the timer, which waits on, runs the action,
 * re-arms or ends. An invalidated timer has no source and stays in the scheduler's list until the
 * next scheduling call sweeps it out.
 */
#include "platform/linux/GLibTimerScheduler.hpp"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "foundation/Failure.hpp"
#include "platform/Deadline.hpp"
#include "platform/LogLine.hpp"
#include "platform/PlatformTimerScheduler.hpp"

namespace tarvo::platform::linux_impl {

class GLibTimerScheduler::GLibTimer final : public Timer,
                                            public std::enable_shared_from_this<GLibTimer> {
  public:
    GLibTimer(GMainContext* context, std::chrono::milliseconds interval, bool repeats,
              std::function<void()> action)
        : context_(context), interval_(interval), repeats_(repeats), action_(std::move(action)) {}
    ~GLibTimer() override { invalidate(); }

    // Arms the source: due after `delay`, then every interval from each firing on. GLib's
    // timeouts reach about 49 days: a longer delay is waited for in steps, and one past what the
    // clock holds never ends.
    void arm(std::chrono::milliseconds delay) {
        firstDelay_ = delay;
        until_.reset();
        if (delay > kLongestStep) {
            until_ = deadlineAfter(std::chrono::steady_clock::now(), delay);
            // No source is attached here: the timer stays valid but does not fire.
            if (!until_) return;
        }
        attach(std::min(delay, kLongestStep));
    }

    void invalidate() override {
        valid_ = false;
        detach();
    }
    bool isValid() const override { return valid_; }

  private:
    static constexpr std::chrono::milliseconds kLongestStep{G_MAXUINT};

    void attach(std::chrono::milliseconds step) {
        source_ = g_timeout_source_new(static_cast<guint>(step.count()));
        // The source holds a bare pointer and no reference, so the timer has to destroy its source
        // before it goes away; the destructor does so through invalidate().
        g_source_set_callback(source_, &GLibTimer::fire, this, nullptr);
        g_source_attach(source_, context_);
    }

    void detach() {
        if (!source_) return;
        g_source_destroy(source_);
        g_source_unref(source_);
        source_ = nullptr;
    }

    static gboolean fire(gpointer data) {
        // The action may drop the last other reference, for instance by invalidating this timer
        // and scheduling another, which sweeps it from the list. This one keeps the object alive
        // until the callback returns.
        auto self = static_cast<GLibTimer*>(data)->shared_from_this();
        if (self->until_) {
            // Rounded up, so a remaining fraction of a millisecond is still waited for. A 60-day
            // delay (5184000000 ms) takes a first step of 4294967295 ms, then one of about
            // 889032705 ms.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *self->until_ - std::chrono::steady_clock::now());
            if (left > std::chrono::milliseconds::zero()) {  // one step of a longer wait
                self->detach();
                self->attach(std::min(left, kLongestStep));
                return G_SOURCE_REMOVE;
            }
        }
        // An exception must not unwind through GLib's C frames; a repeating timer goes on after a
        // failed action.
        try {
            self->action_();
        } catch (...) {
            printError("Timer: an action failed: {}", foundation::Failure::fromCurrentException());
        }
        if (!self->valid_) return G_SOURCE_REMOVE;  // invalidated by its own action
        if (!self->repeats_) {
            self->invalidate();
            return G_SOURCE_REMOVE;
        }
        // With an immediate start and an interval of 500, the source has a timeout of 0 and would
        // fire continuously if kept. After re-arming both values are 500, and the same source
        // continues.
        if (self->firstDelay_ != self->interval_ || self->until_) {
            // The immediate first firing, or a wait in steps, is done: from now on, every
            // interval.
            self->detach();
            self->arm(self->interval_);
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    GMainContext* context_;
    std::chrono::milliseconds interval_;
    bool repeats_;
    std::function<void()> action_;
    GSource* source_ = nullptr;
    std::chrono::milliseconds firstDelay_{0};
    // When the delay is waited for in steps: its end.
    std::optional<std::chrono::steady_clock::time_point> until_;
    bool valid_ = true;
};

GLibTimerScheduler::GLibTimerScheduler(GMainContext* context)
    : context_(context ? g_main_context_ref(context) : g_main_context_ref_thread_default()) {}

GLibTimerScheduler::~GLibTimerScheduler() {
    // Handles held by callers can outlive the scheduler, so their sources are destroyed before the
    // context reference is released.
    for (auto& timer : timers_) timer->invalidate();
    timers_.clear();
    g_main_context_unref(context_);
}

std::shared_ptr<Timer> GLibTimerScheduler::schedule(std::chrono::milliseconds interval,
                                                    bool repeats, bool fireImmediately,
                                                    std::function<void()> action) {
    std::erase_if(timers_, [](const auto& t) { return !t->isValid(); });
    // Zero or a negative interval becomes 1 ms: a negative one would wrap to a huge unsigned
    // timeout, and fire() tells an immediate start by its delay of 0 differing from the interval.
    interval = std::max(interval, std::chrono::milliseconds(1));
    auto timer = std::make_shared<GLibTimer>(context_, interval, repeats, std::move(action));
    timer->arm(fireImmediately ? std::chrono::milliseconds::zero() : interval);
    timers_.push_back(timer);
    return timer;
}

}  // namespace tarvo::platform::linux_impl

namespace tarvo::platform {

std::shared_ptr<TimerScheduler> makePlatformTimerScheduler() {
    return std::make_shared<linux_impl::GLibTimerScheduler>();
}

}  // namespace tarvo::platform
