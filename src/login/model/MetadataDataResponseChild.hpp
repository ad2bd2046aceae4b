#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The backend's answer to a metadata write; only `value` is used. `active` travels as
// "isActive"; "idSivlan" and "sivlanId" are two keys. A plain object: equal only to itself.
struct MetadataDataResponseChild : record::Identity<MetadataDataResponseChild> {
    std::string key;
    std::string value;
    bool active = false;
    std::string transactionId;
    std::string idSivlan;
    std::string sivlanId;
    std::string id;

    static constexpr auto fields() {
        using M = MetadataDataResponseChild;
        using record::required;
        return record::fields(
            "com.orvalis.microapps.login.model.MetadataDataResponseChild", required("key", &M::key),
            required("value", &M::value), required("active", &M::active).key("isActive"),
            required("transactionId", &M::transactionId), required("idSivlan", &M::idSivlan),
            required("sivlanId", &M::sivlanId), required("id", &M::id));
    }
};

}  // namespace tarvo::login
