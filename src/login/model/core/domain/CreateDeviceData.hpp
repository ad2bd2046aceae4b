#pragma once

#include "login/model/CreateDeviceDataChild.hpp"

namespace tarvo::login {

// A device registration request as the login use cases and periphery services see it.
// CreateDeviceDataChild is its one implementation and every writer takes the value as that record,
// so the interface is an alias: callers hold the record itself, with no virtual getters and no
// casts.
using CreateDeviceData = CreateDeviceDataChild;

}  // namespace tarvo::login
