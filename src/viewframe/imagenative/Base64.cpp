#include "viewframe/imagenative/Base64.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "foundation/text/Utf16.hpp"

namespace tarvo::viewframe {

namespace {

constexpr std::string_view BASE64_SET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

// The inverse of the alphabet: each byte's 6-bit value, or kInvalid.
constexpr std::array<std::int8_t, 256> decodingTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < BASE64_SET.size(); ++i) {
        table[static_cast<unsigned char>(BASE64_SET[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}
constexpr std::array<std::int8_t, 256> kTable = decodingTable();

std::int8_t valueAt(std::string_view input, std::size_t position) {
    return kTable[static_cast<unsigned char>(input[position])];
}

}  // namespace

std::string decodeBase64(std::string_view input) {
    std::string out;
    out.reserve(input.size() / 4 * 3 + 2);
    std::size_t p = 0;
    while (p < input.size()) {
        const std::int8_t first = valueAt(input, p);
        if (first == kInvalid) {
            ++p;
            continue;
        }
        std::uint32_t accumulator = static_cast<std::uint32_t>(first) << 18;
        int count = 0;
        for (std::size_t k = 1; k <= 3; ++k) {
            if (p + k >= input.size()) break;
            const std::int8_t value = valueAt(input, p + k);
            if (value == kInvalid) continue;
            accumulator |= static_cast<std::uint32_t>(value) << (18 - 6 * k);
            ++count;
        }
        for (int i = 0; i < count; ++i) {
            out.push_back(static_cast<char>((accumulator >> 16) & 0xFF));
            accumulator <<= 8;
        }
        p += 4;
    }
    return out;
}

std::string decodeBase64ToByteArray(std::string_view text) {
    return decodeBase64(foundation::text::toWellFormedUtf8(text));
}

std::string encodeBase64(std::string_view bytes) {
    std::string out;
    appendBase64(out, bytes);
    return out;
}

void appendBase64(std::string& out, std::string_view bytes) {
    const std::size_t start = out.size();
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* to = out.data() + start;
    const auto at = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        *to++ = BASE64_SET[(group >> 18) & 0x3F];
        *to++ = BASE64_SET[(group >> 12) & 0x3F];
        *to++ = BASE64_SET[(group >> 6) & 0x3F];
        *to++ = BASE64_SET[group & 0x3F];
    }
    // The last one or two bytes, padded with "=".
    if (const std::size_t n = bytes.size() - i; n != 0) {
        const std::uint32_t group = (at(i) << 16) | (n == 2 ? at(i + 1) << 8 : 0u);
        *to++ = BASE64_SET[(group >> 18) & 0x3F];
        *to++ = BASE64_SET[(group >> 12) & 0x3F];
        *to++ = n == 2 ? BASE64_SET[(group >> 6) & 0x3F] : '=';
        *to++ = '=';
    }
}

}  // namespace tarvo::viewframe
