#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The parameters of "confirmForgotPassword": the new password (`password`) set with the code
// the recovery delivered. A plain object: equal only to itself.
struct ConfirmForgotPasswordDataChild : record::Identity<ConfirmForgotPasswordDataChild> {
    std::string username;
    std::string password;
    std::string confirmationCode;

    ConfirmForgotPasswordDataChild() = default;
    ConfirmForgotPasswordDataChild(std::string username, std::string password,
                                   std::string confirmationCode)
        : username(std::move(username)),
          password(std::move(password)),
          confirmationCode(std::move(confirmationCode)) {}

    static constexpr auto fields() {
        using C = ConfirmForgotPasswordDataChild;
        return record::fields("com.orvalis.microapps.login.model.ConfirmForgotPasswordDataChild",
                              record::required("username", &C::username),
                              record::required("password", &C::password),
                              record::required("confirmationCode", &C::confirmationCode));
    }
};

}  // namespace tarvo::login
