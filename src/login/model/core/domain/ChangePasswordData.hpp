#pragma once

#include "login/model/ChangePasswordDataChild.hpp"

namespace tarvo::login {

// A password change as the login use cases and periphery services see it. ChangePasswordDataChild
// is its one implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using ChangePasswordData = ChangePasswordDataChild;

}  // namespace tarvo::login
