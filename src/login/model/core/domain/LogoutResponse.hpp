#pragma once

#include "login/model/LogoutResponseChild.hpp"

namespace tarvo::login {

// A sign-out answer as the login use cases and periphery services see it. LogoutResponseChild is
// its one implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using LogoutResponse = LogoutResponseChild;

}  // namespace tarvo::login
