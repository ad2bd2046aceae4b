#include "platform/linux/GLibMainQueue.hpp"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

#include "foundation/Failure.hpp"
#include "platform/Deadline.hpp"
#include "platform/MainQueueTask.hpp"

namespace tarvo::platform::linux_impl {

// One GSource holds the queue: it is ready while tasks wait, and each dispatch runs the tasks
// that were queued when it started, one at a time, taking each from the front under the lock.
// A task that iterates the context itself (a nested runUntil) gets the next tasks through the
// same source, so the order holds there too.
// Hidden: the queue is exported, its insides are not.
struct __attribute__((visibility("hidden"))) GLibMainQueue::State {
    struct Source {
        GSource base;
        State* state;
    };

    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    GMainContext* context = nullptr;
    GSource* source = nullptr;

    bool hasTasks() {
        std::lock_guard lock(mutex);
        return !tasks.empty();
    }

    std::function<void()> take() {
        std::lock_guard lock(mutex);
        if (tasks.empty()) return nullptr;
        auto task = std::move(tasks.front());
        tasks.pop_front();
        return task;
    }

    static gboolean prepare(GSource* source, gint* timeout) {
        *timeout = -1;
        return reinterpret_cast<Source*>(source)->state->hasTasks();
    }
    static gboolean check(GSource* source) {
        return reinterpret_cast<Source*>(source)->state->hasTasks();
    }
    static gboolean dispatch(GSource* source, GSourceFunc, gpointer);

    static GSourceFuncs funcs;
};

GSourceFuncs GLibMainQueue::State::funcs = {&State::prepare, &State::check, &State::dispatch,
                                            nullptr,         nullptr,       nullptr};

gboolean GLibMainQueue::State::dispatch(GSource* source, GSourceFunc, gpointer) {
    State* state = reinterpret_cast<Source*>(source)->state;
    std::size_t count;
    {
        std::lock_guard lock(state->mutex);
        count = state->tasks.size();
    }
    // Tasks posted while these run wait for the next dispatch, so toolkit events get a turn.
    for (std::size_t i = 0; i < count; ++i) {
        auto task = state->take();
        if (!task) break;  // a nested iteration ran it already
        runMainQueueTask(task);
    }
    return G_SOURCE_CONTINUE;
}

GLibMainQueue::GLibMainQueue()
    : state_(std::make_unique<State>()), owner_(std::this_thread::get_id()) {
    state_->context = g_main_context_ref(g_main_context_default());
    state_->source = g_source_new(&State::funcs, sizeof(State::Source));
    reinterpret_cast<State::Source*>(state_->source)->state = state_.get();
    g_source_set_can_recurse(state_->source, TRUE);
    g_source_set_name(state_->source, "tarvo main queue");
    g_source_attach(state_->source, state_->context);
}

GLibMainQueue::~GLibMainQueue() {
    g_source_destroy(state_->source);
    g_source_unref(state_->source);
    g_main_context_unref(state_->context);
}

void GLibMainQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
    }
    // Another thread may be polling the context; make it look at the source again.
    g_main_context_wakeup(state_->context);
}

bool GLibMainQueue::isMainThread() const {
    return std::this_thread::get_id() == owner_;
}

bool GLibMainQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    if (!isMainThread()) {
        throw foundation::Failure("IllegalThreadAccess",
                                  "The main queue can only be run on its main thread");
    }
    const auto deadline = deadlineAfter(std::chrono::steady_clock::now(), bound);
    bool result = done();
    while (!result) {
        // GLib's timeouts reach about 49 days: a longer bound is kept in steps of that.
        GSource* timer = nullptr;
        bool expired = false;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            timer = g_timeout_source_new(
                static_cast<guint>(std::clamp<long long>(left.count(), 0, G_MAXUINT)));
            g_source_set_callback(
                timer,
                [](gpointer flag) -> gboolean {
                    *static_cast<bool*>(flag) = true;
                    return G_SOURCE_REMOVE;
                },
                &expired, nullptr);
            g_source_attach(timer, state_->context);
        }
        while (!result && !expired) {
            g_main_context_iteration(state_->context, TRUE);
            result = done();
        }
        if (timer) {
            g_source_destroy(timer);
            g_source_unref(timer);
        }
        if (!deadline || std::chrono::steady_clock::now() >= *deadline) break;
    }
    return result;
}

}  // namespace tarvo::platform::linux_impl
