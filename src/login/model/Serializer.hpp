#pragma once

#include "foundation/record/DelegatingSerializer.hpp"
#include "login/model/DeviceDataChild.hpp"

namespace tarvo::login {

// The login records' named field serializers.
struct Serializer {
    // Serves every `device` member typed by DeviceData: the member is DeviceDataChild's own
    // nested object, read under the enclosing read's mode, or JSON null for no device.
    static constexpr foundation::record::DelegatingSerializer<DeviceDataChild>
        DeviceDataChildSerializer{"device"};
};

}  // namespace tarvo::login
