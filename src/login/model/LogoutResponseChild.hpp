#pragma once

#include "foundation/record/Value.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The answer of a sign-out: whether the revoke request went through.
struct LogoutResponseChild : record::Value<LogoutResponseChild> {
    bool success = false;

    LogoutResponseChild() = default;
    explicit LogoutResponseChild(bool success) : success(success) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.model.LogoutResponseChild",
                              record::optional("success", &LogoutResponseChild::success));
    }
};

}  // namespace tarvo::login
