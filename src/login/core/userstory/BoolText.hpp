#pragma once

namespace tarvo::login {

// A flag as the login story's lines print it.
inline const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace tarvo::login
