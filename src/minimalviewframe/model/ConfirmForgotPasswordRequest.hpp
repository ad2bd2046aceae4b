/*
 * Carries the three texts that complete a password recovery, with fields() tying each member to
 * its JSON key.
 */
#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

// The new password with the recovery code, published on "confirmForgotPassword".
struct ConfirmForgotPasswordRequest : record::Value<ConfirmForgotPasswordRequest> {
    std::string username;
    std::string password;
    std::string confirmationCode;

    ConfirmForgotPasswordRequest() = default;
    // The three parameters share one type, so swapped arguments still compile; keep to user name,
    // new password, code, the order MinimalFactory::confirmForgotPassword also takes them in.
    ConfirmForgotPasswordRequest(std::string username, std::string password,
                                 std::string confirmationCode)
        : username(std::move(username)),
          password(std::move(password)),
          confirmationCode(std::move(confirmationCode)) {}

    static constexpr auto fields() {
        using C = ConfirmForgotPasswordRequest;
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ConfirmForgotPasswordRequest",
            record::required("username", &C::username), record::required("password", &C::password),
            record::required("confirmationCode", &C::confirmationCode));
    }
};

}  // namespace tarvo::minimalviewframe
