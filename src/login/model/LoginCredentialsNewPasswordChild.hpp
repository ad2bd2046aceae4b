#pragma once

#include "login/model/CredentialsRecord.hpp"

namespace tarvo::login {

// The sign-in credentials as the login service reads them from "login", the validated sign-in
// request and the body of the sign-in token request.
struct LoginCredentialsNewPasswordChild : CredentialsRecord<LoginCredentialsNewPasswordChild> {
    LoginCredentialsNewPasswordChild() = default;
    LoginCredentialsNewPasswordChild(std::string username, std::string password,
                                     std::optional<std::string> newPassword,
                                     std::shared_ptr<DeviceData> device)
        : CredentialsRecord(std::move(username), std::move(password), std::move(newPassword),
                            std::move(device)) {}

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.login.model.LoginCredentialsNewPasswordChild");
    }
};

}  // namespace tarvo::login
