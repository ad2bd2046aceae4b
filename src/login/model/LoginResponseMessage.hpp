#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The identity side's reading of a "GET_STATE_ENCRYPTED" answer; the stored text is `data`.
// A plain object: equal only to itself.
struct LoginResponseMessage : record::Identity<LoginResponseMessage> {
    std::string id;
    std::string data;

    static constexpr auto fields() {
        using L = LoginResponseMessage;
        return record::fields("com.orvalis.microapps.login.model.LoginResponseMessage",
                              record::required("id", &L::id), record::required("data", &L::data));
    }
};

}  // namespace tarvo::login
