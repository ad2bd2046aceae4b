#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "foundation/rx/Disposable.hpp"
#include "foundation/rx/Emitter.hpp"
#include "foundation/rx/Observer.hpp"

namespace tarvo::foundation::rx {

// A multi-value stream: something an observer can subscribe to. Copies share one stream.
template <class T>
class Observable {
public:
    using SubscribeFn = std::function<Disposable(Observer<T>)>;

    explicit Observable(SubscribeFn subscribe)
        : subscribe_(std::make_shared<const SubscribeFn>(std::move(subscribe))) {}

    // The stream of a buffering emitter: subscribing attaches to it.
    static Observable fromEmitter(Emitter<T> emitter) {
        return Observable([emitter](Observer<T> o) { return emitter.attach(std::move(o)); });
    }

    Disposable subscribe(Observer<T> observer) const { return (*subscribe_)(std::move(observer)); }

    Disposable subscribe(std::function<void(const T&)> onNext,
                         std::function<void(const Failure&)> onError = {},
                         std::function<void()> onComplete = {}) const {
        return subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onComplete)});
    }

    // Passes on only the values for which `keep` is true; notices pass unchanged.
    Observable filter(std::function<bool(const T&)> keep) const {
        auto source = subscribe_;
        return Observable([source, keep = std::move(keep)](Observer<T> down) {
            auto next = [keep, onNext = down.onNext](const T& value) {
                if (onNext && keep(value)) onNext(value);
            };
            return (*source)(Observer<T>{next, std::move(down.onError), std::move(down.onComplete)});
        });
    }

private:
    std::shared_ptr<const SubscribeFn> subscribe_;
};

}  // namespace tarvo::foundation::rx
