#pragma once

#include "login/model/ValidateNIPDataResponseChild.hpp"

namespace tarvo::login {

// A PIN check outcome as the login use cases and periphery services see it.
// ValidateNIPDataResponseChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using ValidateNIPDataResponse = ValidateNIPDataResponseChild;

}  // namespace tarvo::login
