#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The identity backend's answer to a sign-up, written again as the answer of "createUser" and
// "validateOTPT". Its user-name key is "userName" (the request's is "username"), and the phone
// number travels as "phone_number". A plain object: equal only to itself.
struct CreateUserResponseChild : record::Identity<CreateUserResponseChild> {
    std::string userName;
    std::optional<std::string> temporalPassword;
    std::optional<std::string> emailAddress;
    std::optional<std::string> phoneNumber;

    static constexpr auto fields() {
        using C = CreateUserResponseChild;
        return record::fields("com.orvalis.microapps.login.model.CreateUserResponseChild",
                              record::required("userName", &C::userName),
                              record::optional("temporalPassword", &C::temporalPassword),
                              record::optional("emailAddress", &C::emailAddress),
                              record::optional("phoneNumber", &C::phoneNumber).key("phone_number"));
    }
};

}  // namespace tarvo::login
