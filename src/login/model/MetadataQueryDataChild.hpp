#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// A profile metadata query: whose metadata and which entry. A plain object: equal only to
// itself.
struct MetadataQueryDataChild : record::Identity<MetadataQueryDataChild> {
    std::optional<std::string> sivlanId;
    std::optional<std::string> key;

    MetadataQueryDataChild() = default;
    MetadataQueryDataChild(std::optional<std::string> sivlanId, std::optional<std::string> key)
        : sivlanId(std::move(sivlanId)), key(std::move(key)) {}

    static constexpr auto fields() {
        using M = MetadataQueryDataChild;
        return record::fields("com.orvalis.microapps.login.model.MetadataQueryDataChild",
                              record::optional("sivlanId", &M::sivlanId),
                              record::optional("key", &M::key));
    }
};

}  // namespace tarvo::login
