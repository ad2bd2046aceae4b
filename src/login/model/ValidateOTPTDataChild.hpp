#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// A one-time password to check for a phone number, and the new account's user name: the
// parameters of "validateOTPT". A plain object: equal only to itself.
struct ValidateOTPTDataChild : record::Identity<ValidateOTPTDataChild> {
    std::string mdn;
    std::string otp;
    std::optional<std::string> userName;

    static constexpr auto fields() {
        using V = ValidateOTPTDataChild;
        return record::fields("com.orvalis.microapps.login.model.ValidateOTPTDataChild",
                              record::required("mdn", &V::mdn), record::required("otp", &V::otp),
                              record::optional("userName", &V::userName));
    }
};

}  // namespace tarvo::login
