#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/Failure.hpp"
#include "sdktarvo/foundation/SharedText.hpp"

namespace tarvo::bus {

using foundation::Failure;

// An answer on the bus: an id (usually the request's), a result (by convention JSON or plain
// text) and, for a failed request, an error. An answer with all three absent is plain success.
//
// A result may be a text the answer shares (foundation::SharedText) instead of one of its own:
// copies of the answer share it too, and result() reads it like any other. A large text kept by
// its maker (a cached list) reaches each caller without a copy.
class SDKT_EXPORT ResponseMessage {
public:
    explicit ResponseMessage(std::optional<std::string> id = std::nullopt,
                             std::optional<std::string> result = std::nullopt,
                             std::optional<Failure> error = std::nullopt)
        : id_(std::move(id)), result_(std::move(result)), error_(std::move(error)) {}
    ResponseMessage(std::optional<std::string> id, foundation::SharedText result,
                    std::optional<Failure> error = std::nullopt)
        : id_(std::move(id)), sharedResult_(std::move(result)), error_(std::move(error)) {}

    const std::optional<std::string>& id() const { return id_; }
    const std::optional<std::string>& result() const {
        return sharedResult_ ? sharedResult_.optional() : result_;
    }
    const std::optional<Failure>& error() const { return error_; }
    void setError(std::optional<Failure> error) { error_ = std::move(error); }
    bool isSuccess() const { return !error_.has_value(); }

    const std::optional<std::string>& component1() const { return id_; }
    const std::optional<std::string>& component2() const { return result(); }
    const std::optional<Failure>& component3() const { return error_; }
    ResponseMessage copy(std::optional<std::string> id, std::optional<std::string> result,
                         std::optional<Failure> error) const {
        return ResponseMessage(std::move(id), std::move(result), std::move(error));
    }

    // Field by field, a shared result by its text; errors are equal only when they are the same
    // failure object.
    bool operator==(const ResponseMessage& other) const {
        return id_ == other.id_ && result() == other.result() && error_ == other.error_;
    }
    std::int32_t hashCode() const;
    // "ResponseMessage(id=..., result=..., error=...)", "null" for each absent field.
    std::string toString() const;

private:
    friend class MadeAnswer;  // reads whether the library wrote the shared result
    std::optional<std::string> id_;
    std::optional<std::string> result_;
    foundation::SharedText sharedResult_;  // when it holds a text, the result instead of result_
    std::optional<Failure> error_;
};

}  // namespace tarvo::bus
