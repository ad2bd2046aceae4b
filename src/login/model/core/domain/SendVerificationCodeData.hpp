#pragma once

#include "login/model/SendVerificationCodeDataChild.hpp"

namespace tarvo::login {

// A confirmation code resend request as the login use cases and periphery services see it.
// SendVerificationCodeDataChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using SendVerificationCodeData = SendVerificationCodeDataChild;

}  // namespace tarvo::login
