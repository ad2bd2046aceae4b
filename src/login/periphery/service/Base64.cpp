/*
 * Decodes base64 through a lookup table built at compile time. The byte overload does the
 * decoding, taking four input characters at a time. The text overload passes its input through the
 * byte overload and hands the result out as a string only once it has proved to be UTF-8.
 */
#include "login/periphery/service/Base64.hpp"

#include <array>
#include <cstdio>

#include "foundation/Failure.hpp"
#include "foundation/MadeFailure.hpp"

namespace tarvo::login {

namespace {

constexpr int kUnrecognised = -1;

constexpr std::array<int, 128> makeTable() {
    std::array<int, 128> table{};
    // Every entry starts as -1 because 0 is a real value, that of 'A'.
    for (auto& entry : table) entry = kUnrecognised;
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = i;
        table['a' + i] = 26 + i;
    }
    for (int i = 0; i < 10; ++i) table['0' + i] = 52 + i;
    table['+'] = 62;
    table['/'] = 63;
    // The URL-safe alphabet of JSON Web Tokens.
    table['-'] = 62;
    table['_'] = 63;
    return table;
}

constexpr std::array<int, 128> kTable = makeTable();

int entryOf(std::uint8_t byte) {
    // The table covers 0 to 127 only, so this check must come before the lookup.
    if (byte >= kTable.size()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        throw foundation::madeFailure("IllegalArgumentException", "Illegal base64 character 0x{}",
                                      std::string(hex));
    }
    return kTable[byte];
}

// The length of the UTF-8 sequence starting with `lead` and the lowest code point it may encode;
// 0 for a byte that cannot start one.
std::size_t sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isUtf8(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequenceLength(bytes[i]);
        if (length == 0 || i + length > bytes.size()) return false;
        // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        char32_t code = length == 1 ? bytes[i] : bytes[i] & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Two-byte overlong forms are already refused by the lead range starting at 0xC2. E0 80 80
        // would give code 0, below 0x800, and fails here.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (overlong || surrogate || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> decodeBase64(const std::vector<std::uint8_t>& input) {
    std::vector<std::uint8_t> output;
    output.reserve(input.size() * 3 / 4);
    const std::size_t n = input.size();
    std::size_t p = 0;
    while (p < n) {
        const int first = entryOf(input[p]);
        if (first == kUnrecognised) {
            ++p;
            continue;
        }
        // Each group builds 24 bits from the top down. "TQ==" gives 19 << 18 | 16 << 12 = 0x4D0000
        // with a count of 1, so one byte, 0x4D, comes out.
        std::uint32_t bits = static_cast<std::uint32_t>(first) << 18;
        int count = 0;
        for (int k = 1; k <= 3; ++k) {
            if (p + k >= n) break;
            const int entry = entryOf(input[p + k]);
            if (entry == kUnrecognised) continue;
            bits |= static_cast<std::uint32_t>(entry) << (18 - 6 * k);
            // Each recognised character after the first yields one byte, so a group with a lone
            // first character yields none.
            ++count;
        }
        for (int k = 0; k < count; ++k) {
            output.push_back(static_cast<std::uint8_t>((bits >> 16) & 0xFF));
            bits <<= 8;
        }
        p += 4;
    }
    return output;
}

std::string decodeBase64(std::string_view input) {
    const auto bytes = decodeBase64(std::vector<std::uint8_t>(input.begin(), input.end()));
    if (!isUtf8(bytes)) throw foundation::Failure("MalformedInputException", "Input length = 1");
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace tarvo::login
