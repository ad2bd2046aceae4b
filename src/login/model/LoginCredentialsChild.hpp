/*
 * Gives the shared credentials record its own type and serial name; members, keys and the device
 * serializer come from CredentialsRecord.
 */
#pragma once

#include "login/model/CredentialsRecord.hpp"

namespace tarvo::login {

// The sign-in credentials as the host facade writes them on "login".
struct LoginCredentialsChild : CredentialsRecord<LoginCredentialsChild> {
    LoginCredentialsChild() = default;
    // With the defaults, a user name and password suffice: newPassword is then absent and device
    // null.
    LoginCredentialsChild(std::string username, std::string password,
                          std::optional<std::string> newPassword = std::nullopt,
                          std::shared_ptr<DeviceData> device = nullptr)
        : CredentialsRecord(std::move(username), std::move(password), std::move(newPassword),
                            std::move(device)) {}

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.login.model.LoginCredentialsChild");
    }
};

}  // namespace tarvo::login
