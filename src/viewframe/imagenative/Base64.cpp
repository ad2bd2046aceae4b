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
    out.reserve(out.size() + base64Size(bytes.size()));
    Base64Appender base64(out);
    base64.append(bytes);
    base64.finish();
}

namespace {

char* encodeGroup(char* to, std::uint32_t group) {
    *to++ = BASE64_SET[(group >> 18) & 0x3F];
    *to++ = BASE64_SET[(group >> 12) & 0x3F];
    *to++ = BASE64_SET[(group >> 6) & 0x3F];
    *to++ = BASE64_SET[group & 0x3F];
    return to;
}

std::uint32_t byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

}  // namespace

void Base64Appender::append(std::string_view bytes) {
    // The held bytes complete a group with the first of the chunk.
    std::size_t i = 0;
    while (heldCount_ != 0 && i < bytes.size()) {
        if (heldCount_ == 2) {
            const std::uint32_t group = (std::uint32_t{held_[0]} << 16) |
                                        (std::uint32_t{held_[1]} << 8) | byteAt(bytes, i++);
            const std::size_t start = out_.size();
            out_.resize(start + 4);
            encodeGroup(out_.data() + start, group);
            heldCount_ = 0;
        } else {
            held_[heldCount_++] = static_cast<unsigned char>(bytes[i++]);
        }
    }
    const std::size_t whole = (bytes.size() - i) / 3;
    const std::size_t start = out_.size();
    out_.resize(start + whole * 4);
    char* to = out_.data() + start;
    for (const std::size_t end = i + whole * 3; i < end; i += 3)
        to = encodeGroup(
            to, (byteAt(bytes, i) << 16) | (byteAt(bytes, i + 1) << 8) | byteAt(bytes, i + 2));
    while (i < bytes.size()) held_[heldCount_++] = static_cast<unsigned char>(bytes[i++]);
}

void Base64Appender::finish() {
    if (heldCount_ == 0) return;
    // The last one or two bytes, padded with "=".
    const std::uint32_t group =
        (std::uint32_t{held_[0]} << 16) | (heldCount_ == 2 ? std::uint32_t{held_[1]} << 8 : 0u);
    const std::size_t start = out_.size();
    out_.resize(start + 4);
    char* to = encodeGroup(out_.data() + start, group);
    to[-1] = '=';
    if (heldCount_ == 1) to[-2] = '=';
    heldCount_ = 0;
}

}  // namespace tarvo::viewframe
