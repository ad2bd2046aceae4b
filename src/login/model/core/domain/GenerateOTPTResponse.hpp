#pragma once

#include "login/model/GenerateOTPTResponseChild.hpp"

namespace tarvo::login {

// A one-time code answer as the login use cases and periphery services see it.
// GenerateOTPTResponseChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using GenerateOTPTResponse = GenerateOTPTResponseChild;

}  // namespace tarvo::login
