#pragma once

#include "login/model/ValidateOTPTDataChild.hpp"

namespace tarvo::login {

// A one-time password check as the login use cases and periphery services see it.
// ValidateOTPTDataChild is its one implementation and every writer takes the value as that record,
// so the interface is an alias: callers hold the record itself, with no virtual getters and no
// casts.
using ValidateOTPTData = ValidateOTPTDataChild;

}  // namespace tarvo::login
