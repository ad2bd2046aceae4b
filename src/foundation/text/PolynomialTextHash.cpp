/*
 * Folds the text's UTF-16 code units into an unsigned accumulator, so overflow wraps with defined
 * behaviour; "ab" gives 31 * 97 + 98 = 3105.
 */
#include "foundation/text/PolynomialTextHash.hpp"

#include "foundation/text/Utf16.hpp"

namespace tarvo::foundation::text {

std::int32_t polynomialTextHash(std::string_view utf8) {
    std::uint32_t h = 0;
    forEachUtf16(utf8, [&](char16_t unit) { h = 31u * h + unit; });
    return static_cast<std::int32_t>(h);
}

}  // namespace tarvo::foundation::text
