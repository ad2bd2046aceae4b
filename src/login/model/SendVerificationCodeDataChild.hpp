#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The user whose sign-up confirmation code is to be sent again. A plain object: equal only to
// itself.
struct SendVerificationCodeDataChild : record::Identity<SendVerificationCodeDataChild> {
    std::string username;

    SendVerificationCodeDataChild() = default;
    explicit SendVerificationCodeDataChild(std::string username) : username(std::move(username)) {}

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.login.model.SendVerificationCodeDataChild",
            record::required("username", &SendVerificationCodeDataChild::username));
    }
};

}  // namespace tarvo::login
