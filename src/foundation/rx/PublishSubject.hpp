#pragma once

#include <memory>
#include <utility>

#include "foundation/rx/Disposable.hpp"
#include "foundation/rx/Observable.hpp"
#include "foundation/rx/ObserverList.hpp"

namespace tarvo::foundation::rx {

// A hot subject without buffering: a value goes, synchronously and in attach order, to the
// observers attached at that moment; a value given while nobody listens is lost.
// Copies share one subject. Single-threaded and re-entrant (see ObserverList).
template <class T>
class PublishSubject {
public:
    PublishSubject() : state_(std::make_shared<State>()) {}

    void onNext(const T& value) const {
        std::shared_ptr<State> keep = state_;
        keep->observers.forEach([&](const Observer<T>& o) { o.next(value); });
    }

    Disposable subscribe(Observer<T> observer) const {
        auto slot = state_->observers.add(std::move(observer));
        std::weak_ptr<State> weak = state_;
        std::weak_ptr<typename ObserverList<T>::Slot> weakSlot = slot;
        return Disposable([weak, weakSlot] {
            auto state = weak.lock();
            if (state) state->observers.remove(weakSlot.lock());
        });
    }

    bool hasObservers() const { return !state_->observers.empty(); }

    Observable<T> asObservable() const {
        auto self = *this;
        return Observable<T>([self](Observer<T> o) { return self.subscribe(std::move(o)); });
    }

private:
    struct State {
        ObserverList<T> observers;
    };
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::foundation::rx
