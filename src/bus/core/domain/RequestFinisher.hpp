#pragma once

#include <optional>

#include "bus/core/domain/RequestMessage.hpp"

namespace tarvo::bus {

// Finishes a published request from its own answer observer without holding the request. The
// request's stream holds its observers, so an observer holding the request would keep both
// alive for good when nobody ever answers. This holds the handlers' side of the stream weakly
// instead: it exists as long as anybody could still answer, and completing it completes the
// request just as RequestMessage::complete does.
class RequestFinisher {
public:
    // Finishes nothing.
    RequestFinisher() = default;
    explicit RequestFinisher(const RequestMessage& request)
        : handlers_(request.emitter().weak()) {}

    // Completes the request when it still exists; later calls do nothing.
    void finish() const {
        if (!handlers_) return;
        if (auto handlers = handlers_->lock()) handlers->onComplete();
    }

private:
    std::optional<foundation::rx::Emitter<ResponseMessage>::Weak> handlers_;
};

}  // namespace tarvo::bus
