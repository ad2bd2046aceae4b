/*
 * Holds the two texts a page sends to log in, and pairs each with the JSON key it is read from
 * under one record name.
 */
#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "login".
struct IOSLogin : record::Value<IOSLogin> {
    std::string user;
    std::string password;

    // Both keys are declared required, none optional.
    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ios.IOSLogin",
                              record::required("user", &IOSLogin::user),
                              record::required("password", &IOSLogin::password));
    }
};

}  // namespace tarvo::minimalviewframe
