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
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto byte = k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u;
            group = (group << 8) | byte;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out.push_back(k <= n ? BASE64_SET[(group >> (18 - 6 * k)) & 0x3F] : '=');
        }
    }
    return out;
}

}  // namespace tarvo::viewframe
