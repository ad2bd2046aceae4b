#pragma once

#include <string>
#include <string_view>

#include "foundation/json/JsonDecodingFailure.hpp"

namespace tarvo::foundation::record {

// A required key was absent from the object read.
class MissingFieldFailure : public json::JsonDecodingFailure {
public:
    explicit MissingFieldFailure(std::string_view key)
        : JsonDecodingFailure("MissingFieldFailure",
                              "Field '" + std::string(key) + "' is required, but it was missing") {}
};

}  // namespace tarvo::foundation::record
