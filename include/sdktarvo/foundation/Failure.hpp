#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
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
    // A failure whose message is a literal: the library's own words, which its log lines show
    // as they stand. Any other message is shown in log lines only as its length.
    template <std::size_t N>
    explicit Failure(const char (&words)[N], std::optional<Failure> cause = std::nullopt)
        : Failure("Failure", std::string(words), std::move(cause), std::string(words)) {}
    template <std::size_t N>
    Failure(std::string typeName, const char (&words)[N], std::optional<Failure> cause = std::nullopt)
        : Failure(std::move(typeName), std::string(words), std::move(cause), std::string(words)) {}
    // A failure whose message the library made, with how its log lines show that message:
    // the same words with every outside value in it as its length and a keyed hash.
    Failure(std::string typeName, std::string message, std::optional<Failure> cause,
            std::string shownMessage);

    const char* what() const noexcept override;

    const std::string& typeName() const noexcept { return state_->typeName; }
    // Absent for failures made without a message.
    const std::optional<std::string>& message() const noexcept { return state_->message; }
    std::optional<Failure> cause() const;
    // How a log line shows the message; absent when the message came from outside the library
    // (an exception's text, a backend's words), which a line then shows only as its length.
    const std::optional<std::string>& shownMessage() const noexcept { return state_->shownMessage; }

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
        std::optional<std::string> shownMessage;
    };
    explicit Failure(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    std::shared_ptr<const State> state_;
};

}  // namespace tarvo::foundation
