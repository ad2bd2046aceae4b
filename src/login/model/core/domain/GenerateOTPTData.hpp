#pragma once

#include "login/model/GenerateOTPTDataChild.hpp"

namespace tarvo::login {

// A one-time code request as the login use cases and periphery services see it.
// GenerateOTPTDataChild is its one implementation and every writer takes the value as that record,
// so the interface is an alias: callers hold the record itself, with no virtual getters and no
// casts.
using GenerateOTPTData = GenerateOTPTDataChild;

}  // namespace tarvo::login
