#include "platform/LogMask.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/LogMaskParts.hpp"

namespace tarvo::platform {

namespace {

using logmask::Rule;

bool equalsIgnoringCase(char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
}

// Whether `text` mentions one of the keys anywhere, ignoring case.
bool mentions(LogMask::Keys keys, std::string_view text) {
    return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view key) {
        return std::search(text.begin(), text.end(), key.begin(), key.end(),
                           equalsIgnoringCase) != text.end();
    });
}

// The length of the control character at `i`, 0 when there is none: C0 controls and DEL, the
// C1 controls (U+0080..U+009F) and the line and paragraph separators (U+2028, U+2029).
std::size_t controlAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned c = byte(i);
    if (c < 0x20 || c == 0x7f) return 1;
    if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return 2;
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) return 3;
    return 0;
}

// The bytes controlAt can answer other than 0 for: C0 controls, DEL and the lead bytes of the
// C1 controls (0xC2) and of the two separators (0xE2).
constexpr std::array<bool, 256> kMayBeginControl = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 0x20; ++c) table[c] = true;
    table[0x7f] = table[0xC2] = table[0xE2] = true;
    return table;
}();

// Whether any of the sixteen bytes at `bytes` is one of those.
bool mayBeginControlIn16(const char* bytes) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i c0 = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v);  // bytes <= 0x1f
    const __m128i others =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7f)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2))),
                                  _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE2)))));
    return _mm_movemask_epi8(_mm_or_si128(c0, others)) != 0;
#else
    bool any = false;
    for (int k = 0; k < 16; ++k) any |= kMayBeginControl[static_cast<unsigned char>(bytes[k])];
    return any;
#endif
}

// The code point of a control character of `length` bytes at `i`.
unsigned codePointAt(std::string_view text, std::size_t i, std::size_t length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (length == 1) return byte(i);
    if (length == 2) return byte(i + 1);
    return byte(i + 2) == 0xA8 ? 0x2028 : 0x2029;
}

}  // namespace

std::string LogMask::maskedValue(std::string_view secret) {
    if (secret.empty()) return "";
    return "<secret, " + std::to_string(secret.size()) + " bytes>";
}

std::string LogMask::lengthOnly(std::string_view text) {
    return "<" + std::to_string(text.size()) + " bytes>";
}

std::string LogMask::masked(std::string_view text) {
    return logmask::maskedText(text, Rule{}, 0);
}

std::string LogMask::maskedLine(std::string_view line) {
    if (logmask::isMeasurementLine(line)) return std::string(line);
    return masked(line);
}

std::string LogMask::maskedJson(std::string_view text, Keys keys) {
    if (!logmask::structured(text) && mentions(keys, text)) return maskedValue(text);
    return logmask::maskedText(text, Rule{keys}, 0);
}

std::string LogMask::maskedProfile(std::string_view text) { return masked(text); }

std::string LogMask::maskedBody(std::string_view text) {
    if (!logmask::structured(text)) return lengthOnly(text);
    if (auto out = logmask::rewritten(text, Rule{}, 0)) return *out;
    return lengthOnly(text);
}

std::string LogMask::maskedBootInformation(std::string_view text) {
    return text.empty() ? "" : maskedBody(text);
}

bool LogMask::hasControlCharacters(std::string_view text) {
    // Every line passes here, some of them 16 KB long: sixteen bytes at a time are passed over
    // while none of them may begin a control character, any other byte with one look-up.
    for (std::size_t i = 0; i < text.size();) {
        if (i + 16 <= text.size() && !mayBeginControlIn16(text.data() + i)) {
            i += 16;
            continue;
        }
        if (kMayBeginControl[static_cast<unsigned char>(text[i])] && controlAt(text, i) != 0) {
            return true;
        }
        ++i;
    }
    return false;
}

std::string LogMask::oneLine(std::string_view text) {
    if (!hasControlCharacters(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = controlAt(text, i);
        if (length == 0) {
            out += text[i++];
            continue;
        }
        switch (const unsigned code = codePointAt(text, i, length)) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", code);
                out += escape;
            }
        }
        i += length;
    }
    return out;
}

}  // namespace tarvo::platform
