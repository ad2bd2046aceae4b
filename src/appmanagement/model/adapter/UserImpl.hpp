#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The signed-in user as the catalogue needs it from a "getUserInfo" answer.
struct UserImpl : record::Value<UserImpl> {
    std::string username;
    std::string sub;

    UserImpl() = default;
    UserImpl(std::string username, std::string sub)
        : username(std::move(username)), sub(std::move(sub)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.appmanagement.adapter.UserImpl",
                              record::required("username", &UserImpl::username),
                              record::required("sub", &UserImpl::sub));
    }
};

}  // namespace tarvo::appmanagement
