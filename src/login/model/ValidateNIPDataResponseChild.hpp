#pragma once

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The outcome of a PIN check, the answer of "validateNIP". A plain object: equal only to
// itself.
struct ValidateNIPDataResponseChild : record::Identity<ValidateNIPDataResponseChild> {
    bool isValid = false;

    ValidateNIPDataResponseChild() = default;
    explicit ValidateNIPDataResponseChild(bool isValid) : isValid(isValid) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.model.ValidateNIPDataResponseChild",
                              record::required("isValid", &ValidateNIPDataResponseChild::isValid));
    }
};

}  // namespace tarvo::login
