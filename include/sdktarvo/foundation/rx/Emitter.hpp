#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sdktarvo/foundation/RecyclingAllocator.hpp"
#include "sdktarvo/foundation/rx/Disposable.hpp"
#include "sdktarvo/foundation/rx/ObserverList.hpp"

namespace tarvo::foundation::rx {

// What a buffering emitter holds (see Emitter). An emitter normally makes its own; a stream
// that keeps its emitters inside one larger allocation makes them there, derives from this to
// hear when one is disposed, and hands out Emitter handles over them (Emitter(state)).
//
// The operations work on the state in place and do not keep it alive: whoever calls them holds
// it (the Emitter handle does).
template <class T>
struct EmitterState {
    EmitterState() = default;
    EmitterState(const EmitterState&) = delete;
    EmitterState& operator=(const EmitterState&) = delete;
    virtual ~EmitterState() = default;

    // What was emitted before the first observer: most streams hold back one value at most,
    // so the first is kept in place and the rest after it.
    std::optional<T> held;
    std::vector<T> backlog;
    ObserverList<T> observers;
    bool released = false;
    bool completed = false;
    bool disposed = false;
    Disposable onDispose;

    bool next(const T& value) {
        if (disposed) return false;
        // Only the first observer ever reads the backlog, so nothing is kept once released.
        if (!released) hold(value);
        observers.forEach([&](const Observer<T>& o) { o.next(value); });
        return true;
    }

    // The same with a value nobody else needs: kept without a copy when it is held back.
    bool next(T&& value) { return pass(std::move(value)); }

    void complete() {
        if (disposed || completed) return;  // also a completion already under way
        completed = true;
        observers.forEach([](const Observer<T>& o) { o.complete(); });
        finish();
    }

    void release() {
        if (disposed || completed) return;
        finish();
    }

protected:
    // Told once, when the emitter is disposed (completed or released), after its dispose action
    // ran and before its observers are dropped.
    virtual void whenDisposed() {}

    // What next(T&&) does. Observers read values by reference, so a value is moved only where
    // the emitter keeps it; a state that passes its values on elsewhere may move them there.
    virtual bool pass(T&& value) {
        if (disposed) return false;
        if (!released && observers.empty()) {
            hold(std::move(value));
            return true;
        }
        return next(static_cast<const T&>(value));
    }

private:
    template <class V>
    void hold(V&& value) {
        if (!held) {
            held.emplace(std::forward<V>(value));
        } else {
            backlog.push_back(std::forward<V>(value));
        }
    }

    void finish() {
        disposed = true;
        Disposable action = std::move(onDispose);
        action.dispose();
        whenDisposed();
        observers.clear();
    }
};

// The buffering emitter: the push side of a multi-value stream that holds back what is emitted
// before anybody listens.
//
// - Values emitted before the first observer attaches are kept, and handed in emission order,
//   inside the attach call, to the first observer. The emitter is released once: later observers
//   receive only values emitted after they attached.
// - Completing tells every current observer complete, then disposes the emitter: its dispose
//   action runs, the observers are dropped, and every later emission is refused.
// - Detaching the last observer completes the emitter.
// - An observer attached to a disposed emitter is dropped at once (after receiving the backlog
//   if it is the first), and told complete if the emitter completed.
//
// Copies share one emitter. Single-threaded and re-entrant (see ObserverList).
template <class T>
class Emitter {
    using State = EmitterState<T>;

public:
    // `onDispose` is disposed when the emitter is: its dispose action.
    explicit Emitter(Disposable onDispose = {}) : state_(std::make_shared<State>()) {
        state_->onDispose = std::move(onDispose);
    }

    // A handle over a state its owner made (see EmitterState); it keeps that owner alive.
    explicit Emitter(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Emits a value; answers false when the emitter is disposed and the value is refused.
    bool onNext(const T& value) const { return state_->next(value); }
    // The same with a value the caller gives up: held back without a copy.
    bool onNext(T&& value) const { return state_->next(std::move(value)); }

    void onComplete() const {
        std::shared_ptr<State> keep = state_;  // an observer may drop the last other handle
        keep->complete();
    }

    // Drops every observer without a notice and refuses later values, like completing but
    // without telling anybody: an observer attached later still receives the backlog when it
    // is the first, then nothing. Runs the dispose action. Lets a finished stream stop holding
    // observers that may hold the stream's owner.
    void release() const {
        std::shared_ptr<State> keep = state_;
        keep->release();
    }

    // Attaches an observer; disposing the returned handle detaches it.
    Disposable attach(Observer<T> observer) const { return attach(state_, std::move(observer)); }

    // The same on a state handle its owner holds (see EmitterState), without an Emitter.
    static Disposable attach(std::shared_ptr<State> s, Observer<T>&& observer) {
        auto handle = std::allocate_shared<Attachment>(RecyclingAllocator<Attachment>(),
                                                       std::move(observer), s);
        s->observers.add(std::shared_ptr<typename ObserverList<T>::Slot>(handle, handle.get()));
        if (!s->released) {
            s->released = true;
            auto deliver = [&](const T& value) {
                s->observers.forEach([&](const Observer<T>& o) { o.next(value); });
            };
            // Read where it is kept: a released emitter holds nothing back any more, so what
            // the observers emit meanwhile does not touch it; it goes once delivered.
            if (s->held) {
                deliver(*s->held);
                s->held.reset();
            }
            if (!s->backlog.empty()) {
                std::vector<T> rest = std::move(s->backlog);
                s->backlog.clear();
                for (const T& value : rest) deliver(value);
            }
        }
        if (s->disposed) {
            // Told after it is dropped, as the list lets its observers go once they are out.
            std::function<void()> completed = std::move(handle->observer.onComplete);
            const bool tell = s->completed;
            s->observers.clear();
            if (tell && completed) completed();
            return Disposable();
        }
        return Disposable(std::shared_ptr<Disposable::State>(std::move(handle)));
    }

    // A handle that does not keep the emitter alive.
    class Weak {
    public:
        // The emitter, when it still exists.
        std::optional<Emitter> lock() const {
            if (auto state = state_.lock()) return Emitter(std::move(state));
            return std::nullopt;
        }

    private:
        friend class Emitter;
        explicit Weak(std::weak_ptr<State> state) : state_(std::move(state)) {}
        std::weak_ptr<State> state_;
    };
    Weak weak() const { return Weak(state_); }

    bool isCompleted() const { return state_->completed; }
    bool isDisposed() const { return state_->disposed; }
    bool hasObservers() const { return !state_->observers.empty(); }

private:
    // An observer's slot and its detach handle in one allocation. The handle holds the emitter
    // weakly; the slot's observer goes when the emitter drops it, whoever holds the handle.
    struct Attachment final : ObserverList<T>::Slot, Disposable::State {
        Attachment(Observer<T>&& observer, const std::shared_ptr<EmitterState<T>>& state)
            : ObserverList<T>::Slot{std::move(observer), true}, emitter(state) {}
        void run() override {
            auto state = emitter.lock();
            if (!state) return;
            if (state->observers.remove(*this) && state->observers.empty() && !state->disposed) {
                state->complete();
            }
        }
        std::weak_ptr<EmitterState<T>> emitter;
    };

    std::shared_ptr<State> state_;
};

}  // namespace tarvo::foundation::rx
