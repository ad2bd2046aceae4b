#pragma once

#include "login/model/ConfirmForgotPasswordDataChild.hpp"

namespace tarvo::login {

// A password recovery confirmation as the login use cases and periphery services see it.
// ConfirmForgotPasswordDataChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using ConfirmForgotPasswordData = ConfirmForgotPasswordDataChild;

}  // namespace tarvo::login
