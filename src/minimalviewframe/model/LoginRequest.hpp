/*
 * Carries two required texts and an optional nested device, whose reading and writing the field
 * table hands to the device serializer.
 */
#pragma once

#include <memory>
#include <string>

#include "foundation/record/Value.hpp"
#include "minimalviewframe/model/Device.hpp"

namespace tarvo::minimalviewframe {

// The sign-in credentials the bridge publishes on "login".
struct LoginRequest : record::Value<LoginRequest> {
    std::string username;
    std::string password;
    // Null when no device is given. Copying a request copies the pointer, so both copies then
    // refer to the same Device and see each other's changes to it.
    std::shared_ptr<Device> device;

    LoginRequest() = default;
    LoginRequest(std::string username, std::string password, std::shared_ptr<Device> device)
        : username(std::move(username)), password(std::move(password)), device(std::move(device)) {}

    static constexpr auto fields() {
        using L = LoginRequest;
        return record::fields("com.orvalis.microapps.minimalviewframe.model.LoginRequest",
                              record::required("username", &L::username),
                              record::required("password", &L::password),
                              record::optional("device", &L::device).with(DeviceSerializer));
    }
};

}  // namespace tarvo::minimalviewframe
