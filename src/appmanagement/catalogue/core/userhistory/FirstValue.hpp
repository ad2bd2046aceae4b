#pragma once

#include <memory>
#include <utility>

#include "foundation/rx/Disposable.hpp"
#include "foundation/rx/Observable.hpp"

namespace tarvo::appmanagement {

// Calls `onValue` with the first value of `source` and detaches at once. The ports' streams
// never complete, so an observer left attached would keep everything it holds (up to a whole
// application list) for as long as its source lives.
template <class T, class OnValue>
void onFirstValue(const foundation::rx::Observable<T>& source, OnValue onValue) {
    struct Once {
        bool done = false;
        foundation::rx::Disposable handle;
    };
    auto once = std::make_shared<Once>();
    auto call = std::make_shared<OnValue>(std::move(onValue));
    foundation::rx::Disposable handle = source.subscribe([once, call](const T& value) {
        if (once->done) return;
        once->done = true;
        auto keep = call;  // the observer, and with it `call`, goes away on dispose
        once->handle.dispose();
        (*keep)(value);
    });
    if (once->done) {
        handle.dispose();
    } else {
        once->handle = handle;
    }
}

}  // namespace tarvo::appmanagement
