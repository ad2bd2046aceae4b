#include "foundation/text/WhiteSpace.hpp"

#include "foundation/text/Utf16.hpp"

namespace tarvo::foundation::text {

bool isWhiteSpace(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trimWhiteSpace(std::string_view utf8) noexcept {
    // Leading: decode forwards.
    while (!utf8.empty()) {
        const auto [cp, length] = decodeUtf8(utf8);
        if (!isWhiteSpace(cp)) break;
        utf8.remove_prefix(length);
    }
    // Trailing: every white space character is at most three bytes long, so try the last
    // one, two and three bytes as one character.
    while (!utf8.empty()) {
        bool trimmed = false;
        for (std::size_t length = 1; length <= 3 && length <= utf8.size(); ++length) {
            const auto tail = utf8.substr(utf8.size() - length);
            const auto decoded = decodeUtf8(tail);
            if (decoded.length == length && decoded.codePoint != 0xFFFD &&
                isWhiteSpace(decoded.codePoint)) {
                utf8.remove_suffix(length);
                trimmed = true;
                break;
            }
        }
        if (!trimmed) break;
    }
    return utf8;
}

bool isBlank(std::string_view utf8) noexcept { return trimWhiteSpace(utf8).empty(); }

}  // namespace tarvo::foundation::text
