#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The identity backend's answer to a forgot-password request, written again as the answer of
// "forgotPassword". Every key is optional. A plain object: equal only to itself.
struct ForgotPasswordResponseChild : record::Identity<ForgotPasswordResponseChild> {
    std::optional<std::string> name;
    std::optional<std::string> deliveryMedium;
    std::optional<std::string> destination;
    std::optional<std::string> username;
    std::optional<std::string> question;

    static constexpr auto fields() {
        using F = ForgotPasswordResponseChild;
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.login.model.ForgotPasswordResponseChild",
            optional("name", &F::name), optional("deliveryMedium", &F::deliveryMedium),
            optional("destination", &F::destination), optional("username", &F::username),
            optional("question", &F::question));
    }
};

}  // namespace tarvo::login
