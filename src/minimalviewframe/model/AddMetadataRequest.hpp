#pragma once

#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// A metadata entry to write in the user's profile, published on "addMetadataToProfile". The
// value is the page's text, passed on as text even when it holds a JSON array. A plain object:
// equal only to itself.
struct AddMetadataRequest : record::Identity<AddMetadataRequest> {
    std::string key;
    std::string value;

    AddMetadataRequest() = default;
    AddMetadataRequest(std::string key, std::string value)
        : key(std::move(key)), value(std::move(value)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.AddMetadataRequest",
                              record::required("key", &AddMetadataRequest::key),
                              record::required("value", &AddMetadataRequest::value));
    }
};

}  // namespace tarvo::minimalviewframe
