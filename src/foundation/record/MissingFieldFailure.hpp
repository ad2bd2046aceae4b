#pragma once

#include <string>
#include <string_view>

#include "foundation/json/JsonDecodingFailure.hpp"

namespace tarvo::foundation::record {

// A required key was absent from the object read. The key is the record's own field name, so
// log lines show the message whole.
class MissingFieldFailure : public json::JsonDecodingFailure {
public:
    explicit MissingFieldFailure(std::string_view key)
        : JsonDecodingFailure("MissingFieldFailure", messageFor(key), messageFor(key)) {}

private:
    static std::string messageFor(std::string_view key) {
        return "Field '" + std::string(key) + "' is required, but it was missing";
    }
};

}  // namespace tarvo::foundation::record
