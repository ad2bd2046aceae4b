#pragma once

// The three failures every failure line is checked with, and how a line shows each: without a
// message, with a message the library wrote, and with a message from outside (a backend's
// sentence naming a person), which shows only as its length and hash.

#include <optional>
#include <string>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::privacy::testing {

struct FailureForm {
    const char* what;
    foundation::Failure failure;
    // A line that prints the failure's message: the message as shown, or "null".
    std::string message;
    // A line that prints the failure itself: its type, then ": " and the message when it has one.
    std::string text;
};

inline const char kOutsideSentence[] = "Ana Perez ya tiene cuenta";

inline std::vector<FailureForm> failureForms() {
    using foundation::Failure;
    const std::string outside = platform::headless::hidden(kOutsideSentence);
    return {
        {"WithoutMessage", Failure(std::nullopt), "null", "Failure"},
        {"WithTheLibrarysMessage", Failure("La funcion 'foo' no esta soportada"),
         "La funcion 'foo' no esta soportada", "Failure: La funcion 'foo' no esta soportada"},
        {"WithAnOutsideMessage", Failure("BadResponse", std::string(kOutsideSentence)), outside,
         "BadResponse: " + outside},
    };
}

}  // namespace tarvo::privacy::testing
