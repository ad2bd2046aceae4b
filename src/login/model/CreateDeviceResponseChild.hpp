#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The identity backend's record of a registered device, carried unchanged to the answer of
// "createDevice". `active` travels as "isActive"; "sivlanId" and "idSivlan" are two keys.
// A plain object: equal only to itself.
struct CreateDeviceResponseChild : record::Identity<CreateDeviceResponseChild> {
    std::string lid;
    std::string model;
    std::string sivlanId;
    std::string deviceTypeKey;
    std::string deviceTypeValue;
    std::string registrationDate;
    bool active = false;
    std::string transactionId;
    std::string id;
    std::string idSivlan;
    std::string deviceTypeId;

    static constexpr auto fields() {
        using D = CreateDeviceResponseChild;
        using record::required;
        return record::fields(
            "com.orvalis.microapps.login.model.CreateDeviceResponseChild", required("lid", &D::lid),
            required("model", &D::model), required("sivlanId", &D::sivlanId),
            required("deviceTypeKey", &D::deviceTypeKey),
            required("deviceTypeValue", &D::deviceTypeValue),
            required("registrationDate", &D::registrationDate),
            required("active", &D::active).key("isActive"),
            required("transactionId", &D::transactionId), required("id", &D::id),
            required("idSivlan", &D::idSivlan), required("deviceTypeId", &D::deviceTypeId));
    }
};

}  // namespace tarvo::login
