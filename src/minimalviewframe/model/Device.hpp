#pragma once

#include <optional>
#include <string>

#include "foundation/record/DelegatingSerializer.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The device a request is made from: its keys and required set are those of the login side's
// device record, so whatever a request carries reads there. The bridge never fills one.
struct Device : record::Value<Device> {
    std::string deviceId;
    std::string model;
    std::string type;
    std::optional<std::string> appId;
    std::optional<std::string> evidenceId;
    std::optional<std::string> externalId;
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
    std::optional<std::string> msisdn;

    Device() = default;
    Device(std::string deviceId, std::string model, std::string type)
        : deviceId(std::move(deviceId)), model(std::move(model)), type(std::move(type)) {}

    static constexpr auto fields() {
        using D = Device;
        using record::optional;
        using record::required;
        return record::fields("com.orvalis.microapps.minimalviewframe.model.Device",
                              required("deviceId", &D::deviceId), required("model", &D::model),
                              required("type", &D::type), optional("appId", &D::appId),
                              optional("evidenceId", &D::evidenceId),
                              optional("externalId", &D::externalId),
                              optional("latitude", &D::latitude),
                              optional("longitude", &D::longitude), optional("msisdn", &D::msisdn));
    }
};

// Every `device` field of the request records: the nested Device object, or null for none.
// The field is always optional, so its key may be absent when read.
inline constexpr record::DelegatingSerializer<Device> DeviceSerializer{"device"};

}  // namespace tarvo::minimalviewframe
