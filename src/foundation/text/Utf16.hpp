#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::foundation::text {

// Texts are UTF-8 in memory; lengths, offsets and hashes are counted in UTF-16 code units,
// as the peers of the library count them.
//
// Malformed UTF-8 decodes as one U+FFFD per maximal ill-formed subsequence, so every input
// has a defined UTF-16 form.

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// Number of UTF-16 code units of the text (characters outside the BMP count two).
std::size_t utf16Length(std::string_view utf8);

// Calls sink(codeUnit) for every UTF-16 code unit of the text, in order.
template <class Sink>
void forEachUtf16(std::string_view utf8, Sink&& sink);

// Decodes one code point at the front of `utf8`, returning it and the bytes it used.
// Ill-formed input yields U+FFFD and consumes the maximal ill-formed subsequence (at least 1).
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};
Decoded decodeUtf8(std::string_view utf8) noexcept;

// Appends the UTF-8 form of a code point (surrogates become U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

// The length of the well-formed sequence (Unicode table 3-7) that starts the text, whose first
// byte is not ASCII; 0 when that sequence is ill-formed.
std::size_t wellFormedUtf8Length(std::string_view utf8) noexcept;

// Whether the text is well-formed UTF-8 (an encoded U+FFFD counts as well-formed).
bool isWellFormedUtf8(std::string_view utf8) noexcept;

// Appends the text, each maximal ill-formed subsequence replaced by U+FFFD; well-formed text is
// appended unchanged.
void appendWellFormedUtf8(std::string& out, std::string_view utf8);
std::string toWellFormedUtf8(std::string_view utf8);

template <class Sink>
void forEachUtf16(std::string_view utf8, Sink&& sink) {
    while (!utf8.empty()) {
        auto [cp, length] = decodeUtf8(utf8);
        utf8.remove_prefix(length);
        if (cp < 0x10000) {
            sink(static_cast<char16_t>(cp));
        } else {
            cp -= 0x10000;
            sink(static_cast<char16_t>(0xD800 + (cp >> 10)));
            sink(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
}

}  // namespace tarvo::foundation::text
