#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sdktarvo/foundation/rx/Disposable.hpp"
#include "sdktarvo/foundation/rx/ObserverList.hpp"

namespace tarvo::foundation::rx {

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
    struct State;

public:
    // `onDispose` is disposed when the emitter is: its dispose action.
    explicit Emitter(Disposable onDispose = {}) : state_(std::make_shared<State>()) {
        state_->onDispose = std::move(onDispose);
    }

    // Emits a value; answers false when the emitter is disposed and the value is refused.
    bool onNext(const T& value) const {
        State& s = *state_;
        if (s.disposed) return false;
        // Only the first observer ever reads the backlog, so nothing is kept once released.
        if (!s.released) s.backlog.push_back(value);
        s.observers.forEach([&](const Observer<T>& o) { o.next(value); });
        return true;
    }

    void onComplete() const { complete(state_); }

    // Drops every observer without a notice and refuses later values, like completing but
    // without telling anybody: an observer attached later still receives the backlog when it
    // is the first, then nothing. Runs the dispose action. Lets a finished stream stop holding
    // observers that may hold the stream's owner.
    void release() const {
        std::shared_ptr<State> keep = state_;
        if (keep->disposed || keep->completed) return;
        keep->disposed = true;
        Disposable action = std::move(keep->onDispose);
        action.dispose();
        keep->observers.clear();
    }

    // Attaches an observer; disposing the returned handle detaches it.
    Disposable attach(Observer<T> observer) const {
        std::shared_ptr<State> s = state_;
        auto slot = s->observers.add(std::move(observer));
        if (!s->released) {
            s->released = true;
            std::vector<T> backlog = std::move(s->backlog);
            s->backlog.clear();
            for (const T& value : backlog) {
                s->observers.forEach([&](const Observer<T>& o) { o.next(value); });
            }
        }
        if (s->disposed) {
            s->observers.clear();
            if (s->completed) slot->observer.complete();
            return Disposable();
        }
        std::weak_ptr<State> weak = s;
        using Slot = typename ObserverList<T>::SlotPtr;
        return Disposable([weak, weakSlot = std::weak_ptr<typename Slot::element_type>(slot)] {
            auto state = weak.lock();
            auto slot = weakSlot.lock();
            if (!state || !slot) return;
            if (state->observers.remove(slot) && state->observers.empty() && !state->disposed) {
                complete(state);
            }
        });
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
    struct State {
        std::vector<T> backlog;
        ObserverList<T> observers;
        bool released = false;
        bool completed = false;
        bool disposed = false;
        Disposable onDispose;
    };

    explicit Emitter(std::shared_ptr<State> state) : state_(std::move(state)) {}

    static void complete(const std::shared_ptr<State>& keep) {
        State& s = *keep;
        if (s.disposed || s.completed) return;  // also a completion already under way
        s.completed = true;
        s.observers.forEach([](const Observer<T>& o) { o.complete(); });
        s.disposed = true;
        Disposable action = std::move(s.onDispose);
        action.dispose();
        s.observers.clear();
    }

    std::shared_ptr<State> state_;
};

}  // namespace tarvo::foundation::rx
