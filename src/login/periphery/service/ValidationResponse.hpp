#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The verdict of the sign-in input checks: whether they passed and, when not, the sentence
// shown to the user.
struct ValidationResponse : record::Value<ValidationResponse> {
    bool valid = false;
    std::string message;

    ValidationResponse() = default;
    ValidationResponse(bool valid, std::string message)
        : valid(valid), message(std::move(message)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.periphery.ValidationResponse",
                              record::stored("valid", &ValidationResponse::valid),
                              record::stored("message", &ValidationResponse::message));
    }
};

}  // namespace tarvo::login
