#pragma once

#include "login/model/DeviceDataChild.hpp"

namespace tarvo::login {

// A client device as the login use cases and periphery services see it. DeviceDataChild is its one
// implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using DeviceData = DeviceDataChild;

}  // namespace tarvo::login
