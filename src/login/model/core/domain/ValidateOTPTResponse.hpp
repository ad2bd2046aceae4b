#pragma once

#include "login/model/ValidateOTPTResponseChild.hpp"

namespace tarvo::login {

// A one-time password verdict as the login use cases and periphery services see it.
// ValidateOTPTResponseChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using ValidateOTPTResponse = ValidateOTPTResponseChild;

}  // namespace tarvo::login
