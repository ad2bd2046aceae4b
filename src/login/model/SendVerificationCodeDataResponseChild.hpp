#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// Where the identity backend sent a confirmation code again. A plain object: equal only to
// itself.
struct SendVerificationCodeDataResponseChild
    : record::Identity<SendVerificationCodeDataResponseChild> {
    std::string attributeName;
    std::string deliveryMedium;
    std::string destination;

    static constexpr auto fields() {
        using S = SendVerificationCodeDataResponseChild;
        return record::fields(
            "com.orvalis.microapps.login.model.SendVerificationCodeDataResponseChild",
            record::required("attributeName", &S::attributeName),
            record::required("deliveryMedium", &S::deliveryMedium),
            record::required("destination", &S::destination));
    }
};

}  // namespace tarvo::login
