#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "createUser": the start of a sign-up.
struct IOSCreateUser : record::Value<IOSCreateUser> {
    std::string phoneNumber;
    std::string password;

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ios.IOSCreateUser",
                              record::required("phoneNumber", &IOSCreateUser::phoneNumber),
                              record::required("password", &IOSCreateUser::password));
    }
};

}  // namespace tarvo::minimalviewframe
