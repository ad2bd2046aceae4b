#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/Failure.hpp"

namespace tarvo::foundation::json {

// The reader's failure: malformed input, a value of the wrong kind, an undeclared or missing
// key. Callers hand the message on to buses and pages, so every text is exact.
class JsonDecodingFailure : public Failure {
public:
    // A failure whose message is made of text from outside: log lines show it hidden.
    explicit JsonDecodingFailure(std::string message)
        : Failure("JsonDecodingFailure", std::move(message)) {}

    // "Invalid JSON at <offset>: <reason>", the offset in UTF-16 code units. The reason is the
    // reader's own words and is shown on log lines, so a malformed answer keeps its cause.
    static JsonDecodingFailure at(std::size_t offset, std::string_view reason) {
        return at(offset, reason, reason);
    }
    // The same for a reason that holds text from outside: `shownReason` is its shown form.
    static JsonDecodingFailure at(std::size_t offset, std::string_view reason,
                                  std::string_view shownReason) {
        const std::string head = "Invalid JSON at " + std::to_string(offset) + ": ";
        return JsonDecodingFailure("JsonDecodingFailure", head + std::string(reason),
                                   head + std::string(shownReason));
    }

    // A failure the library made: `shownMessage` is what log lines show of it.
    JsonDecodingFailure(std::string typeName, std::string message, std::string shownMessage)
        : Failure(std::move(typeName), std::move(message), std::nullopt, std::move(shownMessage)) {}

protected:
    JsonDecodingFailure(std::string typeName, std::string message)
        : Failure(std::move(typeName), std::move(message)) {}
};

}  // namespace tarvo::foundation::json
