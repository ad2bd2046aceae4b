#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The parameters of "forgotPassword" and the body of the backend's forgot-password request
// (the class name is spelled so). A plain object: equal only to itself.
struct ForgotPasswordDataChid : record::Identity<ForgotPasswordDataChid> {
    std::string username;
    std::optional<std::string> question;
    std::optional<std::string> answer;

    ForgotPasswordDataChid() = default;
    explicit ForgotPasswordDataChid(std::string username,
                                    std::optional<std::string> question = std::nullopt,
                                    std::optional<std::string> answer = std::nullopt)
        : username(std::move(username)), question(std::move(question)), answer(std::move(answer)) {}

    static constexpr auto fields() {
        using F = ForgotPasswordDataChid;
        return record::fields("com.orvalis.microapps.login.model.ForgotPasswordDataChid",
                              record::required("username", &F::username),
                              record::optional("question", &F::question),
                              record::optional("answer", &F::answer));
    }
};

}  // namespace tarvo::login
