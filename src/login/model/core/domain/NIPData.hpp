#pragma once

#include "login/model/NIPDataChild.hpp"

namespace tarvo::login {

// A PIN to store as the login use cases and periphery services see it. NIPDataChild is its one
// implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using NIPData = NIPDataChild;

}  // namespace tarvo::login
