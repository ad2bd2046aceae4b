#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <concepts>
#include <functional>
#include <type_traits>
#include <memory>
#include <utility>

#include "sdktarvo/foundation/rx/Disposable.hpp"
#include "sdktarvo/foundation/rx/Emitter.hpp"
#include "sdktarvo/foundation/rx/Observer.hpp"

namespace tarvo::foundation::rx {

// A multi-value stream: something an observer can subscribe to. Copies share one stream.
template <class T>
class Observable {
public:
    // What a stream does when subscribed to. A stream may be made over a source that lives in a
    // larger object, which each copy of the stream then keeps alive; `self` is the stream's own
    // handle on the source, for a source that hands out handles on that object. The observer
    // is handed over by reference: it is moved once, into wherever the source keeps it.
    struct SourceBase {
        virtual ~SourceBase() = default;
        virtual Disposable subscribe(Observer<T>&& observer,
                                     const std::shared_ptr<const SourceBase>& self) const = 0;
    };
    explicit Observable(std::shared_ptr<const SourceBase> source) : source_(std::move(source)) {}

    // `subscribe` attaches an observer and answers the handle that detaches it.
    template <class F>
        requires std::is_invocable_r_v<Disposable, const F&, Observer<T>> &&
                 (!std::same_as<std::decay_t<F>, Observable>)
    explicit Observable(F subscribe) : source_(std::make_shared<const Source<F>>(std::move(subscribe))) {}

    // The stream of a buffering emitter: subscribing attaches to it.
    static Observable fromEmitter(Emitter<T> emitter) {
        return Observable([emitter](Observer<T> o) { return emitter.attach(std::move(o)); });
    }

    Disposable subscribe(Observer<T> observer) const {
        return source_->subscribe(std::move(observer), source_);
    }

    // The same with a value callback alone, stored once where the observer is kept.
    template <class F>
        requires std::is_invocable_v<F&, const T&> &&
                 (!std::same_as<std::decay_t<F>, std::function<void(const T&)>>) &&
                 (!std::same_as<std::decay_t<F>, Observer<T>>)
    Disposable subscribe(F&& onNext) const {
        Observer<T> observer;
        observer.onNext = std::forward<F>(onNext);
        return source_->subscribe(std::move(observer), source_);
    }

    Disposable subscribe(std::function<void(const T&)> onNext,
                         std::function<void(const Failure&)> onError = {},
                         std::function<void()> onComplete = {}) const {
        return subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onComplete)});
    }

    // Passes on only the values for which `keep` is true; notices pass unchanged.
    Observable filter(std::function<bool(const T&)> keep) const {
        auto source = source_;
        return Observable([source, keep = std::move(keep)](Observer<T> down) {
            auto next = [keep, onNext = down.onNext](const T& value) {
                if (onNext && keep(value)) onNext(value);
            };
            return source->subscribe(Observer<T>{next, std::move(down.onError), std::move(down.onComplete)},
                                     source);
        });
    }

private:
    // One allocation per stream: the subscribe function is stored in place.
    template <class F>
    struct Source final : SourceBase {
        explicit Source(F f) : fn(std::move(f)) {}
        Disposable subscribe(Observer<T>&& observer,
                             const std::shared_ptr<const SourceBase>&) const override {
            return fn(std::move(observer));
        }
        F fn;
    };

    std::shared_ptr<const SourceBase> source_;
};

}  // namespace tarvo::foundation::rx
