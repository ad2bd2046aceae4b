#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo::foundation::text {

// A keyed hash of `text` under a key drawn at random once per process and never shown: equal
// texts hash alike within one run, and nobody without the key can tell a text from its hash.
// Any thread.
std::uint64_t keyedHash(std::string_view text);

}  // namespace tarvo::foundation::text
