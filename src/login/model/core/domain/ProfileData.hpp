#pragma once

#include "login/model/ProfileDataChild.hpp"

namespace tarvo::login {

// The user profile as the login use cases and periphery services see it. ProfileDataChild is its
// one implementation and every writer takes the value as that record, so the interface is an alias:
// callers hold the record itself, with no virtual getters and no casts.
using ProfileData = ProfileDataChild;

}  // namespace tarvo::login
