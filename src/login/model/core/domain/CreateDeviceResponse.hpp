#pragma once

#include "login/model/CreateDeviceResponseChild.hpp"

namespace tarvo::login {

// A registered device as the login use cases and periphery services see it.
// CreateDeviceResponseChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using CreateDeviceResponse = CreateDeviceResponseChild;

}  // namespace tarvo::login
