#pragma once

#include "login/model/ForgotPasswordResponseChild.hpp"

namespace tarvo::login {

// A password recovery answer as the login use cases and periphery services see it.
// ForgotPasswordResponseChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using ForgotPasswordResponse = ForgotPasswordResponseChild;

}  // namespace tarvo::login
