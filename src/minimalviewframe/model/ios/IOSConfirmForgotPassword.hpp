#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "confirmForgotPassword": the new password and the recovery code.
struct IOSConfirmForgotPassword : record::Value<IOSConfirmForgotPassword> {
    std::string user;
    std::string password;
    std::string confirmationCode;

    static constexpr auto fields() {
        using C = IOSConfirmForgotPassword;
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ios.IOSConfirmForgotPassword",
            record::required("user", &C::user), record::required("password", &C::password),
            record::required("confirmationCode", &C::confirmationCode));
    }
};

}  // namespace tarvo::minimalviewframe
