/*
 * Carries the encoded text beside its identifier and hash without decoding or checking it here.
 * Only "id" is required, so an answer without "data" yields an empty text that users of the record
 * must allow for.
 */
#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The catalogue backend's micro-front configuration: `data` is base64 text, passed on as is.
struct DataConfigurationBase64Impl : record::Value<DataConfigurationBase64Impl> {
    std::string id;
    std::string hash;
    std::string data;

    // Declared explicitly because the constructor below would otherwise suppress the default one.
    DataConfigurationBase64Impl() = default;
    explicit DataConfigurationBase64Impl(std::string id) : id(std::move(id)) {}

    static constexpr auto fields() {
        using D = DataConfigurationBase64Impl;
        return record::fields(
            "com.orvalis.microapps.appmanagement.adapter.DataConfigurationBase64Impl",
            record::required("id", &D::id), record::optional("hash", &D::hash),
            record::optional("data", &D::data));
    }
};

}  // namespace tarvo::appmanagement
