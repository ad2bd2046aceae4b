#pragma once

#include "login/model/CreateUserDataChild.hpp"

namespace tarvo::login {

// A sign-up request as the login use cases and periphery services see it. CreateUserDataChild is
// its one implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using CreateUserData = CreateUserDataChild;

}  // namespace tarvo::login
