#pragma once

#include <string>
#include <vector>

#include "bus/core/boundary/Subscribable.hpp"

namespace tarvo::bus::testing {

// A handler that answers `result` under the request's id.
inline Handler answering(std::string result) {
    return [result](const RequestMessage& request) {
        return rx::Single<ResponseMessage>::just(ResponseMessage(request.id(), result));
    };
}

// A validator that fails with `message`.
inline Handler rejecting(std::string message) {
    return [message](const RequestMessage& request) {
        return rx::Single<ResponseMessage>::just(
            ResponseMessage(request.id(), std::nullopt, Failure(message)));
    };
}

// Everything the observer of a request's answer stream receives, as result or error text.
struct Answers {
    std::vector<std::string> texts;
    rx::Disposable handle;

    void observe(const rx::Observable<ResponseMessage>& stream) {
        handle = stream.subscribe(
            [this](const ResponseMessage& r) {
                texts.push_back(r.isSuccess() ? r.result().value_or("null") : r.error()->text());
            },
            [this](const Failure&) { texts.push_back("<error notice>"); },
            [this] { texts.push_back("<complete notice>"); });
    }
};

}  // namespace tarvo::bus::testing
