/*
 * Pairs the current password with its replacement, both required.
 */
#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "changePassword".
struct IOSChangePassword : record::Value<IOSChangePassword> {
    std::string previousPassword;
    std::string newPassword;

    // No key names the user, so the account has to come from elsewhere. Neither text is compared
    // with the other or checked for being empty here.
    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ios.IOSChangePassword",
            record::required("previousPassword", &IOSChangePassword::previousPassword),
            record::required("newPassword", &IOSChangePassword::newPassword));
    }
};

}  // namespace tarvo::minimalviewframe
