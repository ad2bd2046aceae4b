#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tarvo::foundation::rx {

// A handle that finishes something once: detaches an observer, completes a stream.
// Copies share one handle; disposing any copy disposes it, and later calls do nothing.
// A default-constructed handle holds nothing and counts as disposed.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose)
        : state_(std::make_shared<State>(State{std::move(onDispose), false})) {}

    void dispose() const {
        if (!state_ || state_->disposed) return;
        state_->disposed = true;
        // Moved out first: the action may drop the last reference to this handle.
        auto action = std::move(state_->action);
        state_->action = nullptr;
        if (action) action();
    }

    bool isDisposed() const { return !state_ || state_->disposed; }

private:
    struct State {
        std::function<void()> action;
        bool disposed;
    };
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::foundation::rx
