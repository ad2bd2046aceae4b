#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The identity id picked out of a user-info answer, where it is the "username". A plain
// object: equal only to itself.
struct UserInfoGetSivlanId : record::Identity<UserInfoGetSivlanId> {
    std::string sivlanId;

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.login.model.UserInfoGetSivlanId",
            record::required("sivlanId", &UserInfoGetSivlanId::sivlanId).key("username"));
    }
};

}  // namespace tarvo::login
