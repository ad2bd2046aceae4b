#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <utility>

#include "sdktarvo/foundation/Failure.hpp"

namespace tarvo::foundation::rx {

// The receiving side of a stream. Every callback is optional: a missing one ignores its
// notice, so an observer built from onNext alone acts on values only.
template <class T>
struct Observer {
    std::function<void(const T&)> onNext = {};
    std::function<void(const Failure&)> onError = {};
    std::function<void()> onComplete = {};

    void next(const T& value) const {
        if (onNext) onNext(value);
    }
    void error(const Failure& failure) const {
        if (onError) onError(failure);
    }
    void complete() const {
        if (onComplete) onComplete();
    }

    // Lets go of the callbacks and what they hold (cheaper than assigning a new observer).
    void reset() {
        onNext = nullptr;
        onError = nullptr;
        onComplete = nullptr;
    }
};

// An observer that acts on values only and ignores error and complete notices.
template <class T>
Observer<T> nextOnly(std::function<void(const T&)> onNext) {
    return Observer<T>{std::move(onNext)};
}

}  // namespace tarvo::foundation::rx
