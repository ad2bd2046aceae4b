#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// One profile metadata entry to write: the user, the entry's key and its value as text.
// A plain object: equal only to itself.
struct MetadataDataChild : record::Identity<MetadataDataChild> {
    std::optional<std::string> username;
    std::string key;
    std::string value;

    MetadataDataChild() = default;
    MetadataDataChild(std::optional<std::string> username, std::string key, std::string value)
        : username(std::move(username)), key(std::move(key)), value(std::move(value)) {}

    static constexpr auto fields() {
        using M = MetadataDataChild;
        return record::fields("com.orvalis.microapps.login.model.MetadataDataChild",
                              record::optional("username", &M::username),
                              record::required("key", &M::key),
                              record::required("value", &M::value));
    }
};

}  // namespace tarvo::login
