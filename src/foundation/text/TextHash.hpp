#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo::foundation::text {

// The hash of a text that records and messages are compared by: the low 32 bits of
// CityHash64 (version 1.1) over the text's UTF-16 code units in little-endian byte order.
// The empty text hashes to 797982799. Peers store these values, so the rule is exact.
std::int32_t textHash(std::string_view utf8);

}  // namespace tarvo::foundation::text
