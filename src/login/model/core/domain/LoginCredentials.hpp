#pragma once

#include "login/model/LoginCredentialsChild.hpp"

namespace tarvo::login {

// The host's sign-in credentials as the login use cases and periphery services see it.
// LoginCredentialsChild is its one implementation and every writer takes the value as that record,
// so the interface is an alias: callers hold the record itself, with no virtual getters and no
// casts.
using LoginCredentials = LoginCredentialsChild;

}  // namespace tarvo::login
