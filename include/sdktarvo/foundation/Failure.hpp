#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "sdktarvo/Export.hpp"

namespace tarvo::foundation {

// A failure's message written in the library's source: only a constant can be one, so a
// runtime array (a buffer holding a name) does not compile as a literal message.
class LiteralWords {
public:
    template <std::size_t N>
    consteval LiteralWords(const char (&words)[N])  // NOLINT: implicit by design
        : text_(words) {}  // reads every byte, which only a constant allows here
    constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// A message from outside, or made at run time: anything an optional string can be made from
// but a char array, which is a literal message.
template <class Message>
concept OutsideMessage = std::constructible_from<std::optional<std::string>, Message> &&
                         !std::is_array_v<std::remove_cvref_t<Message>>;

// An error object: a type name, an optional message and an optional cause.
//
// A Failure behaves like a reference to one error object: copies share one identity, and two
// failures are equal only when they are the same object (two failures with equal messages made
// separately are unequal). It is thrown and caught as an exception; catching it by reference
// and storing the copy keeps its identity.
class SDKT_EXPORT Failure : public std::exception {
public:
    // A failure of the generic type "Failure" without a message, or with one that came from
    // outside or was made at run time (a std::string, a const char*, an optional one): log
    // lines show such a message only as its length. A char array is no such message: see the
    // literal form below.
    explicit Failure() : Failure(make("Failure", std::nullopt, std::nullopt, std::nullopt)) {}
    template <class Message>
        requires OutsideMessage<Message>
    explicit Failure(Message&& message, std::optional<Failure> cause = std::nullopt)
        : Failure(make("Failure", std::optional<std::string>(std::forward<Message>(message)),
                       std::move(cause), std::nullopt)) {}
    // A failure of a named type (the name shows in text forms and log lines).
    template <class Message>
        requires OutsideMessage<Message>
    Failure(std::string typeName, Message&& message, std::optional<Failure> cause = std::nullopt)
        : Failure(make(std::move(typeName),
                       std::optional<std::string>(std::forward<Message>(message)),
                       std::move(cause), std::nullopt)) {}
    // A failure whose message is a literal: the library's own words, which its log lines show
    // as they stand.
    explicit Failure(LiteralWords words, std::optional<Failure> cause = std::nullopt)
        : Failure("Failure", words, std::move(cause)) {}
    Failure(std::string typeName, LiteralWords words, std::optional<Failure> cause = std::nullopt)
        : Failure(make(std::move(typeName), std::string(words.text()), std::move(cause),
                       std::string(words.text()))) {}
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
    static std::shared_ptr<const State> make(std::string typeName,
                                             std::optional<std::string> message,
                                             std::optional<Failure> cause,
                                             std::optional<std::string> shownMessage);

    std::shared_ptr<const State> state_;
};

}  // namespace tarvo::foundation
