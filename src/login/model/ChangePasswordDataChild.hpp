/*
 * Holds a password change request and describes its keys for the record library, which handles the
 * conversion through fields().
 */
#pragma once

#include <memory>
#include <string>

#include "foundation/record/Record.hpp"
#include "login/model/Serializer.hpp"
#include "login/model/core/domain/DeviceData.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The parameters of "changePassword": a signed-in user replaces a password. A plain object:
// equal only to itself.
struct ChangePasswordDataChild : record::Identity<ChangePasswordDataChild> {
    std::string previousPassword;
    std::string newPassword;
    // Null when no device is given. Copies of the pointer share one DeviceData, so a change
    // through one shows in the others.
    std::shared_ptr<DeviceData> device;

    ChangePasswordDataChild() = default;
    ChangePasswordDataChild(std::string previousPassword, std::string newPassword,
                            std::shared_ptr<DeviceData> device = nullptr)
        : previousPassword(std::move(previousPassword)),
          newPassword(std::move(newPassword)),
          device(std::move(device)) {}

    static constexpr auto fields() {
        using C = ChangePasswordDataChild;
        // Each key is tied to its member here, so a new member needs its own entry. Both passwords
        // are required; the device may be absent and names its own serializer.
        return record::fields(
            "com.orvalis.microapps.login.model.ChangePasswordDataChild",
            record::required("previousPassword", &C::previousPassword),
            record::required("newPassword", &C::newPassword),
            record::optional("device", &C::device).with(Serializer::DeviceDataChildSerializer));
    }
};

}  // namespace tarvo::login
