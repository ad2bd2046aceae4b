#pragma once

#include "login/model/TokenDataChild.hpp"

namespace tarvo::login {

// The session token as the login use cases and periphery services see it. TokenDataChild is its one
// implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using TokenData = TokenDataChild;

}  // namespace tarvo::login
