#pragma once

#include <string_view>

namespace tarvo::foundation::text {

// White space as page and configuration texts count it: the ASCII controls TAB to CR and FS
// to US, and every Unicode space and separator (U+0020, U+00A0 no-break space, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool isWhiteSpace(char32_t codePoint) noexcept;

// The text without the white space at both ends.
std::string_view trimWhiteSpace(std::string_view utf8) noexcept;
// Whether the text is empty or white space only.
bool isBlank(std::string_view utf8) noexcept;

}  // namespace tarvo::foundation::text
