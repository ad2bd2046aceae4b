#pragma once

#include "login/model/SendVerificationCodeDataResponseChild.hpp"

namespace tarvo::login {

// A confirmation code delivery as the login use cases and periphery services see it.
// SendVerificationCodeDataResponseChild is its one implementation and every writer takes the value
// as that record, so the interface is an alias: callers hold the record itself, with no virtual
// getters and no casts.
using SendVerificationCodeDataResponse = SendVerificationCodeDataResponseChild;

}  // namespace tarvo::login
