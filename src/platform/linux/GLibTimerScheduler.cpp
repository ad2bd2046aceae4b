#include "platform/linux/GLibTimerScheduler.hpp"

#include <glib.h>

#include <algorithm>

#include "foundation/Failure.hpp"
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

    // Arms the source: due after `delay`, then every interval from each firing on.
    void arm(guint delay) {
        source_ = g_timeout_source_new(delay);
        g_source_set_callback(source_, &GLibTimer::fire, this, nullptr);
        g_source_attach(source_, context_);
        firstDelay_ = delay;
    }

    void invalidate() override {
        valid_ = false;
        if (source_) {
            g_source_destroy(source_);
            g_source_unref(source_);
            source_ = nullptr;
        }
    }
    bool isValid() const override { return valid_; }

  private:
    static gboolean fire(gpointer data) {
        auto self = static_cast<GLibTimer*>(data)->shared_from_this();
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
        const auto interval = static_cast<guint>(self->interval_.count());
        if (self->firstDelay_ != interval) {
            // The immediate first firing is done: from now on, every interval.
            g_source_destroy(self->source_);
            g_source_unref(self->source_);
            self->arm(interval);
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    GMainContext* context_;
    std::chrono::milliseconds interval_;
    bool repeats_;
    std::function<void()> action_;
    GSource* source_ = nullptr;
    guint firstDelay_ = 0;
    bool valid_ = true;
};

GLibTimerScheduler::GLibTimerScheduler(GMainContext* context)
    : context_(context ? g_main_context_ref(context) : g_main_context_ref_thread_default()) {}

GLibTimerScheduler::~GLibTimerScheduler() {
    for (auto& timer : timers_) timer->invalidate();
    timers_.clear();
    g_main_context_unref(context_);
}

std::shared_ptr<Timer> GLibTimerScheduler::schedule(std::chrono::milliseconds interval,
                                                    bool repeats, bool fireImmediately,
                                                    std::function<void()> action) {
    std::erase_if(timers_, [](const auto& t) { return !t->isValid(); });
    interval = std::max(interval, std::chrono::milliseconds(1));
    auto timer = std::make_shared<GLibTimer>(context_, interval, repeats, std::move(action));
    timer->arm(fireImmediately ? 0 : static_cast<guint>(interval.count()));
    timers_.push_back(timer);
    return timer;
}

}  // namespace tarvo::platform::linux_impl

namespace tarvo::platform {

std::shared_ptr<TimerScheduler> makePlatformTimerScheduler() {
    return std::make_shared<linux_impl::GLibTimerScheduler>();
}

}  // namespace tarvo::platform
