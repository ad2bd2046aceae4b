#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The description of a client device that a login request may carry: one flat JSON object of
// nine keys, the first three required. A plain object: equal only to itself, its text the
// generic object text. The system never interprets the six details; it carries them.
struct DeviceDataChild : record::Identity<DeviceDataChild> {
    std::string deviceId;
    std::string model;
    std::string type;
    std::optional<std::string> appId;
    std::optional<std::string> evidenceId;
    std::optional<std::string> externalId;
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
    std::optional<std::string> msisdn;

    DeviceDataChild() = default;
    DeviceDataChild(std::string deviceId, std::string model, std::string type)
        : deviceId(std::move(deviceId)), model(std::move(model)), type(std::move(type)) {}

    static constexpr auto fields() {
        using D = DeviceDataChild;
        using record::optional;
        using record::required;
        return record::fields(
            "com.orvalis.microapps.login.model.DeviceDataChild", required("deviceId", &D::deviceId),
            required("model", &D::model), required("type", &D::type), optional("appId", &D::appId),
            optional("evidenceId", &D::evidenceId), optional("externalId", &D::externalId),
            optional("latitude", &D::latitude), optional("longitude", &D::longitude),
            optional("msisdn", &D::msisdn));
    }
};

}  // namespace tarvo::login
