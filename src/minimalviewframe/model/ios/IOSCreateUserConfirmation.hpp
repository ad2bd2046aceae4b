#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "createUserConfirmation": the code that confirms a sign-up.
struct IOSCreateUserConfirmation : record::Value<IOSCreateUserConfirmation> {
    std::string username;
    std::string confirmationCode;

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ios.IOSCreateUserConfirmation",
            record::required("username", &IOSCreateUserConfirmation::username),
            record::required("confirmationCode", &IOSCreateUserConfirmation::confirmationCode));
    }
};

}  // namespace tarvo::minimalviewframe
