#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/bus/core/domain/ResponseMessage.hpp"
#include "sdktarvo/foundation/rx/Disposable.hpp"
#include "sdktarvo/foundation/rx/Emitter.hpp"
#include "sdktarvo/foundation/rx/Observable.hpp"

namespace tarvo::bus {

namespace rx = foundation::rx;

// A request on the bus: an id chosen by the publisher, optional headers and parameters (by
// convention JSON or plain text), and the request's own answer stream.
//
// Handlers' answers go into `emitter()`; the publisher reads them from `observable()`:
// - the first observer of `observable()` receives every answer given so far, in order, inside
//   its subscribe call, then each later one as it comes; later observers receive only answers
//   given after they subscribed;
// - `complete()` stops answers for good (later ones are refused) without telling observers;
// - when every observer of `observable()` has let go, the request completes;
// - whoever holds `emitter()` (the handlers' side) keeps the request alive, so an observer
//   hears every answer even when no RequestMessage object is left; a request nobody holds
//   (no RequestMessage, stream or emitter of it is left) is freed with its observers.
//
// A RequestMessage object is a reference to one request: copies share its answer stream, and
// `copy()` makes a new request with a stream of its own. Equality, hash and text form cover the
// id, headers and parameters only.
class SDKT_EXPORT RequestMessage {
public:
    explicit RequestMessage(std::string id, std::optional<std::string> headers = std::nullopt,
                            std::optional<std::string> parameters = std::nullopt);

    const std::string& id() const { return fields_->id; }
    const std::optional<std::string>& headers() const { return fields_->headers; }
    const std::optional<std::string>& parameters() const { return fields_->parameters; }
    const rx::Emitter<ResponseMessage>& emitter() const { return emitter_; }
    const rx::Observable<ResponseMessage>& observable() const { return observable_; }

    // Finishes the request; safe to call any number of times.
    void complete() const;

    const std::string& component1() const { return id(); }
    const std::optional<std::string>& component2() const { return headers(); }
    const std::optional<std::string>& component3() const { return parameters(); }
    RequestMessage copy(std::string id, std::optional<std::string> headers,
                        std::optional<std::string> parameters) const {
        return RequestMessage(std::move(id), std::move(headers), std::move(parameters));
    }

    bool operator==(const RequestMessage& other) const;
    std::int32_t hashCode() const;
    // "RequestMessage(id=..., headers=..., parameters=...)", "null" for each absent field.
    std::string toString() const;

private:
    struct Fields {
        std::string id;
        std::optional<std::string> headers;
        std::optional<std::string> parameters;
        // The library chose the id, so its log lines may show it (MadeRequest).
        bool idMade = false;
    };
    friend class MadeRequest;
    // One allocation holds the fields and both sides of the answer stream; the two handles
    // keep all of it alive, the fields are read through a plain pointer into it.
    const Fields* fields_;
    rx::Emitter<ResponseMessage> emitter_;
    rx::Observable<ResponseMessage> observable_;

    struct Block;
    explicit RequestMessage(std::shared_ptr<Block>&& block);
};

}  // namespace tarvo::bus
