#pragma once

#include <optional>
#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// A metadata entry of the user's profile to read, published on "queryMetadataFromProfile".
// `key` may hold no value yet is required: always written (null when empty), and a read
// without it fails. A plain object: equal only to itself.
struct MetadataQueryRequest : record::Identity<MetadataQueryRequest> {
    std::optional<std::string> key;

    MetadataQueryRequest() = default;
    explicit MetadataQueryRequest(std::optional<std::string> key) : key(std::move(key)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.MetadataQueryRequest",
                              record::required("key", &MetadataQueryRequest::key));
    }
};

}  // namespace tarvo::minimalviewframe
