#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// A device registration request: the parameters of "createDevice" and the body posted to the
// identity backend's device endpoint. A plain object: equal only to itself.
struct CreateDeviceDataChild : record::Identity<CreateDeviceDataChild> {
    std::string deviceId;
    std::string model;
    std::string sivlanId;
    std::string type;
    bool active = false;

    CreateDeviceDataChild() = default;
    CreateDeviceDataChild(std::string deviceId, std::string model, std::string sivlanId,
                          std::string type, bool active)
        : deviceId(std::move(deviceId)),
          model(std::move(model)),
          sivlanId(std::move(sivlanId)),
          type(std::move(type)),
          active(active) {}

    static constexpr auto fields() {
        using D = CreateDeviceDataChild;
        using record::required;
        return record::fields("com.orvalis.microapps.login.model.CreateDeviceDataChild",
                              required("deviceId", &D::deviceId), required("model", &D::model),
                              required("sivlanId", &D::sivlanId), required("type", &D::type),
                              required("active", &D::active));
    }
};

}  // namespace tarvo::login
