#pragma once

#include <string>

#include "foundation/Failure.hpp"
#include "foundation/rx/Observable.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::appmanagement {

// Streams of an operation that is not built yet: each fails at once with a failure naming the
// operation, so a request that reaches it is answered with an error rather than left waiting.
inline foundation::Failure missingOperation(const std::string& operation) {
    return foundation::Failure("Operation not available: " + operation);
}

template <class T>
foundation::rx::Single<T> missingSingle(const std::string& operation) {
    return foundation::rx::Single<T>::error(missingOperation(operation));
}

template <class T>
foundation::rx::Observable<T> missingSource(const std::string& operation) {
    return foundation::rx::Observable<T>([operation](foundation::rx::Observer<T> observer) {
        observer.error(missingOperation(operation));
        return foundation::rx::Disposable();
    });
}

}  // namespace tarvo::appmanagement
