#pragma once

#include "login/model/CreateUserResponseChild.hpp"

namespace tarvo::login {

// A sign-up answer as the login use cases and periphery services see it. CreateUserResponseChild is
// its one implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using CreateUserResponse = CreateUserResponseChild;

}  // namespace tarvo::login
