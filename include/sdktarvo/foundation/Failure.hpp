#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdktarvo/Export.hpp"

namespace tarvo::foundation {

// An error object: a type name, an optional message and an optional cause.
//
// A Failure behaves like a reference to one error object: copies share one identity, and two
// failures are equal only when they are the same object (two failures with equal messages made
// separately are unequal). It is thrown and caught as an exception; catching it by reference
// and storing the copy keeps its identity.
class SDKT_EXPORT Failure : public std::exception {
public:
    // A failure of the generic type "Failure".
    explicit Failure(std::optional<std::string> message = std::nullopt,
                     std::optional<Failure> cause = std::nullopt);
    // A failure of a named type (the name shows in text forms and log lines).
    Failure(std::string typeName, std::optional<std::string> message,
            std::optional<Failure> cause = std::nullopt);

    const char* what() const noexcept override;

    const std::string& typeName() const noexcept { return state_->typeName; }
    // Absent for failures made without a message.
    const std::optional<std::string>& message() const noexcept { return state_->message; }
    std::optional<Failure> cause() const;

    // The message, or "null" when absent.
    std::string messageOrNull() const;
    // "TypeName: message", or "TypeName" when there is no message.
    std::string text() const;

    // Identity: same object.
    bool operator==(const Failure& other) const noexcept { return state_ == other.state_; }
    // Identity number of the object (stable for its lifetime).
    std::uintptr_t identity() const noexcept;

    // Turns the exception being handled into a Failure: a Failure keeps its identity, a
    // std::exception becomes a failure named after its type with its what() as message, and
    // anything else becomes a failure with the message "unknown exception".
    // Call only inside a catch block.
    static Failure fromCurrentException();

private:
    struct State {
        std::string typeName;
        std::optional<std::string> message;
        std::shared_ptr<const State> cause;
    };
    explicit Failure(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    std::shared_ptr<const State> state_;
};

}  // namespace tarvo::foundation
