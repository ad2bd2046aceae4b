#pragma once

#include "login/model/LoginCredentialsNewPasswordChild.hpp"

namespace tarvo::login {

// The sign-in request as the login use cases and periphery services see it.
// LoginCredentialsNewPasswordChild is its one implementation and every writer takes the value as
// that record, so the interface is an alias: callers hold the record itself, with no virtual
// getters and no casts.
using LoginCredentialsNewPassword = LoginCredentialsNewPasswordChild;

}  // namespace tarvo::login
