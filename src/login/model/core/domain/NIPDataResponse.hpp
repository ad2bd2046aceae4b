#pragma once

#include "login/model/NIPDataResponseChild.hpp"

namespace tarvo::login {

// A PIN creation outcome as the login use cases and periphery services see it. NIPDataResponseChild
// is its one implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using NIPDataResponse = NIPDataResponseChild;

}  // namespace tarvo::login
