#pragma once

#include <memory>

#include "login/core/userstory/LoginUserStory.hpp"

namespace tarvo::login {

// The identity use case of one request over new port implementations, built in the order
// validation, identity client, token manager (the shared one), JWT reader, one-time passwords,
// state store.
std::shared_ptr<LoginUserStory> newLoginUserStory();

}  // namespace tarvo::login
