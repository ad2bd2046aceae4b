/*
 * Converts text between UTF-8 and UTF-16 and checks or repairs UTF-8. Decoding rests on
 * decodeUtf8, which forEachUtf16 calls in a loop for toUtf16 and utf16Length; encoding rests on
 * appendUtf8, which toUtf8 and the repair path share. wellFormedUtf8Length applies the same byte
 * ranges as decodeUtf8 without building a code point, so a change to the ranges of one must be
 * made in the other. Otherwise isWellFormedUtf8 could accept bytes that decodeUtf8 replaces.
 */
#include "foundation/text/Utf16.hpp"

#include <cstdint>
#include <cstring>

namespace tarvo::foundation::text {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

// Reads the first byte without a size check, so the text must not be empty; the loops that call it
// test for that first. The returned length is at least 1, which is what makes those loops end.
Decoded decodeUtf8(std::string_view utf8) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    const unsigned char b0 = s[0];
    if (b0 < 0x80) return {b0, 1};

    // Well-formed sequences per Unicode table 3-7; the bounds of the second byte exclude
    // overlong forms, surrogates and values above U+10FFFF.
    std::size_t length;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        // Example: E0 80 80 fails at its second byte, since 80 is below A0; without this bound it
        // would decode to U+0000 in three bytes.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 and F5 to FF cannot start a sequence, so just that
        // byte is replaced.
        return {kReplacement, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // The text ends inside the sequence: the i bytes accepted so far become one replacement,
        // so E2 82 at the end yields one U+FFFD of length 2.
        if (i >= n) return {kReplacement, i};
        const unsigned char b = s[i];
        const bool ok = i == 1 ? (b >= lo && b <= hi) : isContinuation(b);
        // The offending byte is not counted, so the next call starts on it: E2 41 gives U+FFFD
        // with length 1, and then "A".
        if (!ok) return {kReplacement, i};
        // Each continuation byte adds six bits: for E2 82 AC the value goes from 0x02 to 0x82 to
        // 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length};
}

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values above U+10FFFF have no UTF-8 form; replacing them first keeps the
    // branches below to valid code points, and the output well-formed.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no sequence yields more code units than it has bytes: four bytes
    // give two units, and a replacement uses at least one byte.
    out.reserve(utf8.size());
    forEachUtf16(utf8, [&](char16_t unit) { out.push_back(unit); });
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    // A starting size only: a unit can need up to three bytes, so text outside ASCII may make the
    // string grow.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // Joins a high and a low surrogate: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra increment below skips the low half, which would otherwise be
            // written again as U+FFFD.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
    }
    return out;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t count = 0;
    forEachUtf16(utf8, [&](char16_t) { ++count; });
    return count;
}

// The text must hold at least one byte. An ASCII first byte also gives 0, so isWellFormedUtf8
// steps over ASCII before it calls this.
std::size_t wellFormedUtf8Length(std::string_view utf8) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char b0 = s[0];
    std::size_t length;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first so that s[1] and the bytes read in the loop lie inside the text.
    if (utf8.size() < length || s[1] < lo || s[1] > hi) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(s[i])) return 0;
    }
    return length;
}

bool isWellFormedUtf8(std::string_view utf8) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // ASCII eight bytes at a time: base64 and JSON texts are nearly all of it.
        if (i + sizeof(std::uint64_t) <= utf8.size()) {
            std::uint64_t word;
            // Copying the bytes avoids an unaligned read through a cast pointer.
            std::memcpy(&word, s + i, sizeof word);
            // A byte outside ASCII has its top bit set, so one mask tests eight bytes in any byte
            // order. When a bit is set, the steps below advance by one character and the word test
            // is tried again from there.
            if ((word & 0x8080808080808080ull) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = wellFormedUtf8Length(utf8.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void appendWellFormedUtf8(std::string& out, std::string_view utf8) {
    // Well-formed text is copied in one piece; other text is decoded and encoded again from its
    // start.
    if (isWellFormedUtf8(utf8)) {
        out.append(utf8);
        return;
    }
    while (!utf8.empty()) {
        const auto [cp, length] = decodeUtf8(utf8);
        appendUtf8(out, cp);
        utf8.remove_prefix(length);
    }
}

std::string toWellFormedUtf8(std::string_view utf8) {
    std::string out;
    appendWellFormedUtf8(out, utf8);
    return out;
}

}  // namespace tarvo::foundation::text
