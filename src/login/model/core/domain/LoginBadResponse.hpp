#pragma once

#include "login/model/LoginBadResponseChild.hpp"

namespace tarvo::login {

// An identity error record as the login use cases and periphery services see it.
// LoginBadResponseChild is its one implementation and every writer takes the value as that record,
// so the interface is an alias: callers hold the record itself, with no virtual getters and no
// casts.
using LoginBadResponse = LoginBadResponseChild;

}  // namespace tarvo::login
