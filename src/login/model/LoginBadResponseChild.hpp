#pragma once

#include <optional>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// An identity backend's error body, and the record the identity client writes in its place
// for the gateway errors it recognises; the user message is chosen from `description`.
struct LoginBadResponseChild : record::Value<LoginBadResponseChild> {
    std::string code;
    std::optional<std::string> error;
    std::optional<std::string> description;

    LoginBadResponseChild() = default;
    explicit LoginBadResponseChild(std::string code, std::optional<std::string> error = {},
                                   std::optional<std::string> description = {})
        : code(std::move(code)), error(std::move(error)), description(std::move(description)) {}

    static constexpr auto fields() {
        using L = LoginBadResponseChild;
        return record::fields("com.orvalis.microapps.login.model.LoginBadResponseChild",
                              record::required("code", &L::code),
                              record::optional("error", &L::error),
                              record::optional("description", &L::description));
    }
};

}  // namespace tarvo::login
