#pragma once

#include <string>
#include <string_view>

namespace tarvo::bus {

// Topics are compared in lower case. Only ASCII letters change: every topic in the system is
// ASCII, and bytes of other characters pass unchanged.
inline std::string lowerCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace tarvo::bus
