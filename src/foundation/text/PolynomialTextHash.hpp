#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo::foundation::text {

// The other text hash some peers compare records by: the polynomial with base 31 over the
// text's UTF-16 code units, h = 31 * h + unit from h = 0, in 32-bit wrap-around arithmetic.
// The empty text hashes to 0.
std::int32_t polynomialTextHash(std::string_view utf8);

}  // namespace tarvo::foundation::text
