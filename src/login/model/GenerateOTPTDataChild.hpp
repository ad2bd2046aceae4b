#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The mobile number for which a one-time code is requested, as given: the record neither
// checks nor reshapes it. A plain object: equal only to itself.
struct GenerateOTPTDataChild : record::Identity<GenerateOTPTDataChild> {
    std::string mdn;

    GenerateOTPTDataChild() = default;
    explicit GenerateOTPTDataChild(std::string mdn) : mdn(std::move(mdn)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.model.GenerateOTPTDataChild",
                              record::required("mdn", &GenerateOTPTDataChild::mdn));
    }
};

}  // namespace tarvo::login
