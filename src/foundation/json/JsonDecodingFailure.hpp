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
    explicit JsonDecodingFailure(std::string message)
        : Failure("JsonDecodingFailure", std::move(message)) {}

    // "Invalid JSON at <offset>: <reason>", the offset in UTF-16 code units.
    static JsonDecodingFailure at(std::size_t offset, std::string_view reason) {
        return JsonDecodingFailure("Invalid JSON at " + std::to_string(offset) + ": " +
                                   std::string(reason));
    }

protected:
    JsonDecodingFailure(std::string typeName, std::string message)
        : Failure(std::move(typeName), std::move(message)) {}
};

}  // namespace tarvo::foundation::json
