#pragma once

#include "login/model/ForgotPasswordDataChid.hpp"

namespace tarvo::login {

// A password recovery request as the login use cases and periphery services see it.
// ForgotPasswordDataChid is its one implementation and every writer takes the value as that record,
// so the interface is an alias: callers hold the record itself, with no virtual getters and no
// casts.
using ForgotPasswordData = ForgotPasswordDataChid;

}  // namespace tarvo::login
