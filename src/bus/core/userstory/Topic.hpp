#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tarvo::bus {

// Topics are compared in lower case. Only ASCII letters change: every topic in the system is
// ASCII, and bytes of other characters pass unchanged.
//
// Every publish lower-cases its topic, so eight bytes are done at a time: a byte's 0x20 bit is
// set when it is below 0x80 and between 'A' and 'Z' (each test keeps its carry inside the byte,
// as the byte's top bit is cleared first).
inline void lowerCaseInPlace(std::string& out) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= out.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, out.data() + i, 8);
        const std::uint64_t low7 = word & ~kHigh;
        const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
        const std::uint64_t aboveZ = low7 + (0x7f - 'Z') * kOnes;
        const std::uint64_t upper = (atLeastA ^ aboveZ) & ~word & kHigh;
        word |= upper >> 2;
        std::memcpy(out.data() + i, &word, 8);
    }
    for (; i < out.size(); ++i) {
        char& c = out[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

inline std::string lowerCased(std::string_view text) {
    std::string out(text);
    lowerCaseInPlace(out);
    return out;
}

}  // namespace tarvo::bus
