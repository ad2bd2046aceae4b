#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace tarvo::foundation::rx {

// A handle that finishes something once: detaches an observer, completes a stream.
// Copies share one handle; disposing any copy disposes it, and later calls do nothing.
// A default-constructed handle holds nothing and counts as disposed.
class Disposable {
public:
    Disposable() = default;

    template <class F>
        requires std::invocable<F&> && (!std::same_as<std::decay_t<F>, Disposable>)
    explicit Disposable(F onDispose) : state_(std::make_shared<Action<F>>(std::move(onDispose))) {}

    // The flag and action of a handle. A handle may be made over one that lives inside a larger
    // allocation, which the handle then keeps alive.
    struct State {
        virtual ~State() = default;
        virtual void run() = 0;
        bool disposed = false;
    };
    explicit Disposable(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void dispose() const {
        if (!state_ || state_->disposed) return;
        state_->disposed = true;
        std::shared_ptr<State> keep = state_;  // the action may drop the last other reference
        keep->run();
    }

    bool isDisposed() const { return !state_ || state_->disposed; }

private:
    // One allocation per handle: the flag and the action live together.
    template <class F>
    struct Action final : State {
        explicit Action(F f) : fn(std::move(f)) {}
        void run() override { fn(); }
        F fn;
    };

    std::shared_ptr<State> state_;
};

}  // namespace tarvo::foundation::rx
