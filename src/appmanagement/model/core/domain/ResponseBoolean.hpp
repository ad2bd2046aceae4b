#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "foundation/record/Identity.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The in-memory result of a catalogue command. A plain object: equal only to itself, no JSON
// form. `data` and `url` are filled after construction by the command that has them.
struct ResponseBoolean : record::Identity<ResponseBoolean> {
    static constexpr std::string_view kQualifiedName =
        "com.orvalis.microapps.appmanagement.core.domain.ResponseBoolean";

    bool status = false;
    std::optional<std::string> message;
    std::optional<std::string> data;
    std::optional<std::string> url;
    // The library wrote `message` (one of its constants), so lines may show it.
    bool messageMade = false;

    explicit ResponseBoolean(bool status, std::optional<std::string> message = std::nullopt,
                             std::optional<std::string> data = std::nullopt,
                             std::optional<std::string> url = std::nullopt)
        : status(status), message(std::move(message)), data(std::move(data)), url(std::move(url)) {}

    // A result whose message is the library's own words.
    static ResponseBoolean made(bool status, const char* words) {
        ResponseBoolean result(status, std::string(words));
        result.messageMade = true;
        return result;
    }

    // The failure a refused command answers: the message shown on lines when the library
    // wrote it, hidden otherwise.
    foundation::Failure failure() const {
        if (messageMade && message) {
            return foundation::Failure("Failure", *message, std::nullopt, *message);
        }
        return foundation::Failure(message);
    }
};

}  // namespace tarvo::appmanagement
