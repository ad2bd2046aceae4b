#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// A PIN to store for a user: `userName` travels as "username", the PIN as "value". A plain
// object: equal only to itself.
struct NIPDataChild : record::Identity<NIPDataChild> {
    std::optional<std::string> userName;
    std::string value;

    NIPDataChild() = default;
    NIPDataChild(std::optional<std::string> userName, std::string value)
        : userName(std::move(userName)), value(std::move(value)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.model.NIPDataChild",
                              record::optional("userName", &NIPDataChild::userName).key("username"),
                              record::required("value", &NIPDataChild::value));
    }
};

}  // namespace tarvo::login
