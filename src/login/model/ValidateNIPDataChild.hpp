#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// A PIN to check and its owner's identity id: the parameters of "validateNIP" and the body of
// the PIN validation. `userName` travels as "sivlanId", the PIN as "nip". A plain object:
// equal only to itself.
struct ValidateNIPDataChild : record::Identity<ValidateNIPDataChild> {
    std::optional<std::string> userName;
    std::string value;

    ValidateNIPDataChild() = default;
    ValidateNIPDataChild(std::optional<std::string> userName, std::string value)
        : userName(std::move(userName)), value(std::move(value)) {}

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.login.model.ValidateNIPDataChild",
            record::optional("userName", &ValidateNIPDataChild::userName).key("sivlanId"),
            record::required("value", &ValidateNIPDataChild::value).key("nip"));
    }
};

}  // namespace tarvo::login
