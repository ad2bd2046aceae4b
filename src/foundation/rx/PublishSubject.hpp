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

    // An observer may drop the last other handle of the subject while it is told, so a named
    // subject keeps its state for the call; a temporary one (a handle just looked up) holds it
    // already until the call returns.
    void onNext(const T& value) const& {
        std::shared_ptr<State> keep = state_;
        tell(*keep, value);
    }
    void onNext(const T& value) && { tell(*state_, value); }
    // The same without a handle, for a caller that keeps the subject's state alive through the
    // call itself, even when this handle goes meanwhile.
    void onNextKeptByCaller(const T& value) const { tell(*state_, value); }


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
    static void tell(State& state, const T& value) {
        state.observers.forEach([&](const Observer<T>& o) { o.next(value); });
    }
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::foundation::rx
