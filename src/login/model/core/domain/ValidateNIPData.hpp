#pragma once

#include "login/model/ValidateNIPDataChild.hpp"

namespace tarvo::login {

// A PIN check as the login use cases and periphery services see it. ValidateNIPDataChild is its one
// implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using ValidateNIPData = ValidateNIPDataChild;

}  // namespace tarvo::login
