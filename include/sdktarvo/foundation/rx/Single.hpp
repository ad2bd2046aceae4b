#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "sdktarvo/foundation/Failure.hpp"
#include "sdktarvo/foundation/RecyclingAllocator.hpp"
#include "sdktarvo/foundation/rx/Disposable.hpp"
#include "sdktarvo/foundation/rx/ObserverList.hpp"

namespace tarvo::foundation::rx {

template <class T>
class Single;

namespace detail {
template <class T>
struct SingleState {
    std::variant<std::monostate, T, Failure> outcome;
    ObserverList<T> observers;
    // The Single handles on the stream. Emitters are not counted: they settle, never read.
    std::size_t readers = 0;
};
}  // namespace detail

// The settling side of a Single. The first settlement wins; later ones are ignored.
template <class T>
class SingleEmitter {
public:
    // Answer whether this call settled the stream.
    bool onSuccess(T value) const {
        if (isSettled()) return false;
        state_->outcome.template emplace<1>(std::move(value));
        settle();
        return true;
    }
    bool onError(Failure failure) const {
        if (isSettled()) return false;
        state_->outcome.template emplace<2>(std::move(failure));
        settle();
        return true;
    }
    bool isSettled() const { return state_->outcome.index() != 0; }

private:
    friend class Single<T>;
    using State = detail::SingleState<T>;
    explicit SingleEmitter(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Tells the waiting observers, in subscription order, and lets them go.
    void settle() const {
        std::shared_ptr<State> keep = state_;
        keep->observers.forEach([&](const Observer<T>& o) {
            if (keep->outcome.index() == 1) {
                o.next(std::get<1>(keep->outcome));
            } else {
                o.error(std::get<2>(keep->outcome));
            }
        });
        keep->observers.clear();
    }

    std::shared_ptr<State> state_;
};

// A single-value stream that settles once, with a value or a failure, now or later.
//
// It is hot: its work starts when it is made, not when somebody subscribes, and every observer
// receives the outcome: at once inside subscribe when it is already settled, else at the
// moment it settles. Copies share one stream. Single-threaded.
template <class T>
class Single {
public:
    using Emitter = SingleEmitter<T>;

    Single(const Single& other) : state_(other.state_) {
        if (state_) ++state_->readers;
    }
    Single(Single&& other) noexcept : state_(std::move(other.state_)) {}
    Single& operator=(const Single& other) {
        if (state_ != other.state_) {
            release();
            state_ = other.state_;
            if (state_) ++state_->readers;
        }
        return *this;
    }
    Single& operator=(Single&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Single() { release(); }

    static Single just(T value) {
        Single single;
        single.state_->outcome.template emplace<1>(std::move(value));
        return single;
    }

    static Single error(Failure failure) {
        Single single;
        single.state_->outcome.template emplace<2>(std::move(failure));
        return single;
    }

    // Runs `body` now with the stream's emitter; `body` may settle it at once or keep the
    // emitter and settle it later. A failure thrown by `body` settles the stream with it.
    static Single create(const std::function<void(Emitter)>& body) {
        Single single;
        Emitter emitter(single.state_);
        try {
            body(emitter);
        } catch (...) {
            emitter.onError(Failure::fromCurrentException());
        }
        return single;
    }

    // An unsettled stream and the emitter that will settle it.
    static std::pair<Single, Emitter> pending() {
        Single single;
        return {single, Emitter(single.state_)};
    }

    // Disposing the handle before the stream settles detaches the observer. A settled stream
    // calls back at once, without storing the callbacks.
    template <class OnSuccess, class OnError = std::nullptr_t>
    Disposable subscribe(OnSuccess&& onSuccess, OnError&& onError = nullptr) const {
        constexpr bool hasSuccess = !std::is_null_pointer_v<std::decay_t<OnSuccess>>;
        constexpr bool hasError = !std::is_null_pointer_v<std::decay_t<OnError>>;
        State& s = *state_;
        if (s.outcome.index() == 1) {
            if constexpr (hasSuccess) {
                if (isCallable(onSuccess)) onSuccess(std::get<1>(s.outcome));
            }
            return Disposable();
        }
        if (s.outcome.index() == 2) {
            if constexpr (hasError) {
                if (isCallable(onError)) onError(std::get<2>(s.outcome));
            }
            return Disposable();
        }
        Observer<T> observer;
        if constexpr (hasSuccess) observer.onNext = std::forward<OnSuccess>(onSuccess);
        if constexpr (hasError) observer.onError = std::forward<OnError>(onError);
        auto slot = s.observers.add(std::move(observer));
        std::weak_ptr<State> weak = state_;
        std::weak_ptr<typename ObserverList<T>::Slot> weakSlot = slot;
        return Disposable([weak, weakSlot] {
            if (auto state = weak.lock()) state->observers.remove(weakSlot.lock());
        });
    }

    bool isSettled() const { return state_->outcome.index() != 0; }
    // The value, when settled with one.
    const T* value() const { return std::get_if<1>(&state_->outcome); }
    // The failure, when settled with one.
    const Failure* failure() const { return std::get_if<2>(&state_->outcome); }

    // The value for the stream's last reader: when the stream settled with a value and this
    // handle is the only one left (no copy of the stream), nobody can read the value again, so
    // it is moved out and answered. An emitter its producer kept does not count: it can only
    // settle, and the stream is settled. Otherwise none, and the stream is as it was.
    std::optional<T> takeIfLastReader() {
        if (T* value = valueForLastReader()) return std::optional<T>(std::move(*value));
        return std::nullopt;
    }

    // The same value left in place, for a last reader that moves it straight on; null when
    // takeIfLastReader would answer none.
    T* valueForLastReader() {
        if (state_->readers != 1) return nullptr;
        return std::get_if<1>(&state_->outcome);
    }

    // A stream settled with fn(value), or with the failure of this one or the one fn throws.
    template <class Fn>
    auto map(Fn fn) const -> Single<std::invoke_result_t<Fn, const T&>> {
        using R = std::invoke_result_t<Fn, const T&>;
        // Named variables, not a structured binding: lambdas capture them on every compiler.
        auto pending = Single<R>::pending();
        auto out = pending.first;
        auto emitter = pending.second;
        subscribe(
            [emitter, fn = std::move(fn)](const T& value) {
                try {
                    emitter.onSuccess(fn(value));
                } catch (...) {
                    emitter.onError(Failure::fromCurrentException());
                }
            },
            [emitter](const Failure& failure) { emitter.onError(failure); });
        return out;
    }

    // A stream settled like the Single that fn(value) returns.
    template <class Fn>
    auto flatMap(Fn fn) const -> std::invoke_result_t<Fn, const T&> {
        using Out = std::invoke_result_t<Fn, const T&>;
        auto pending = Out::pending();
        auto out = pending.first;
        auto emitter = pending.second;
        subscribe(
            [emitter, fn = std::move(fn)](const T& value) {
                try {
                    fn(value).subscribe([emitter](const auto& v) { emitter.onSuccess(v); },
                                        [emitter](const Failure& f) { emitter.onError(f); });
                } catch (...) {
                    emitter.onError(Failure::fromCurrentException());
                }
            },
            [emitter](const Failure& failure) { emitter.onError(failure); });
        return out;
    }

private:
    using State = detail::SingleState<T>;

    // An empty std::function is no callback; a lambda always is.
    template <class F>
    static bool isCallable(const F& f) {
        if constexpr (std::is_constructible_v<bool, const F&>) {
            return static_cast<bool>(f);
        } else {
            return true;
        }
    }

    // Streams are made and dropped at a high rate (one per bus handler's answer), so their
    // states are recycled.
    Single() : state_(std::allocate_shared<State>(RecyclingAllocator<State>())) {
        state_->readers = 1;
    }
    void release() {
        if (state_) --state_->readers;
    }

    std::shared_ptr<State> state_;
};

}  // namespace tarvo::foundation::rx
