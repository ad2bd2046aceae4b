#pragma once

#include <string>
#include <string_view>

namespace tarvo::platform {

// What a log line shows in place of a secret (token, password): whether there was one, never
// its value.
inline std::string masked(std::string_view secret) {
    return secret.empty() ? "" : "********";
}

}  // namespace tarvo::platform
