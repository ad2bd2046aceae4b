/*
 * Holds both passwords and an optional device as one record, and fields() ties each member to the
 * key it has in the JSON.
 */
#pragma once

#include <memory>
#include <string>

#include "foundation/record/Value.hpp"
#include "minimalviewframe/model/Device.hpp"

namespace tarvo::minimalviewframe {

// A password change of the signed-in user, published on "changePassword".
struct ChangePasswordRequest : record::Value<ChangePasswordRequest> {
    std::string previousPassword;
    std::string newPassword;
    std::shared_ptr<Device> device;

    // Leaves both passwords as empty texts, not as missing ones: a plain std::string has no null
    // state, unlike the device pointer.
    ChangePasswordRequest() = default;
    ChangePasswordRequest(std::string previousPassword, std::string newPassword,
                          std::shared_ptr<Device> device)
        : previousPassword(std::move(previousPassword)),
          newPassword(std::move(newPassword)),
          device(std::move(device)) {}

    static constexpr auto fields() {
        using C = ChangePasswordRequest;
        // The device needs its serializer named here, and a null pointer is written as null, as
        // happens when the bridge is given no device.
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ChangePasswordRequest",
                              record::required("previousPassword", &C::previousPassword),
                              record::required("newPassword", &C::newPassword),
                              record::optional("device", &C::device).with(DeviceSerializer));
    }
};

}  // namespace tarvo::minimalviewframe
