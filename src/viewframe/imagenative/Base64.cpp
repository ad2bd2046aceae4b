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

bool isHigh(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// Decodes the group of up to four positions that starts at `p` (a valid character, or a byte
// to skip) and answers where the next one starts: the slow path, for groups with holes and the
// end of the text. Notes in `sawHigh` a byte from 128 up (all outside the alphabet).
std::size_t decodeGroup(std::string_view input, std::size_t p, char*& to, bool& sawHigh) {
    const std::int8_t first = valueAt(input, p);
    if (first == kInvalid) {
        sawHigh = sawHigh || isHigh(input[p]);
        return p + 1;
    }
    std::uint32_t accumulator = static_cast<std::uint32_t>(first) << 18;
    int count = 0;
    for (std::size_t k = 1; k <= 3; ++k) {
        if (p + k >= input.size()) break;
        const std::int8_t value = valueAt(input, p + k);
        if (value == kInvalid) {
            sawHigh = sawHigh || isHigh(input[p + k]);
            continue;
        }
        accumulator |= static_cast<std::uint32_t>(value) << (18 - 6 * k);
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        *to++ = static_cast<char>((accumulator >> 16) & 0xFF);
        accumulator <<= 8;
    }
    return p + 4;
}

// decodeBase64, noting in `sawHigh` whether the text holds a byte from 128 up.
std::string decode(std::string_view input, bool& sawHigh) {
    // A group takes four positions and yields at most three bytes, so this bounds the output
    // and the buffer is sized once.
    std::string out(input.size() / 4 * 3 + 3, '\0');
    char* to = out.data();
    const std::size_t size = input.size();
    std::size_t p = 0;
    while (p < size) {
        // Groups of four valid characters, nearly the whole of any real image, decoded whole.
        for (; p + 4 <= size; p += 4) {
            const std::int32_t a = valueAt(input, p);
            const std::int32_t b = valueAt(input, p + 1);
            const std::int32_t c = valueAt(input, p + 2);
            const std::int32_t d = valueAt(input, p + 3);
            if ((a | b | c | d) < 0) break;
            const auto group = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
            to[0] = static_cast<char>(group >> 16);
            to[1] = static_cast<char>(group >> 8);
            to[2] = static_cast<char>(group);
            to += 3;
        }
        if (p < size) p = decodeGroup(input, p, to, sawHigh);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

}  // namespace

std::string decodeBase64(std::string_view input) {
    bool sawHigh = false;
    return decode(input, sawHigh);
}

std::string decodeBase64ToByteArray(std::string_view text) {
    // Repairing replaces bytes, which moves the positions the groups are counted by, so only a
    // text that needs it is repaired (and so copied) and decoded again. Only bytes from 128 up
    // can be malformed, and the decoder meets each of them on its slow path.
    bool sawHigh = false;
    std::string bytes = decode(text, sawHigh);
    if (!sawHigh || foundation::text::isWellFormedUtf8(text)) return bytes;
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
