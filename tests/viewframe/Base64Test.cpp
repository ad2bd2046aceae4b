#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::viewframe {
namespace {

TEST(Base64, DecodesGroupsOfFourPositionsExactly) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDR", "ABC"},            // a lone character at the end yields nothing
        {"QUJD\nREVG", "ABCDEF"},    // breaks between groups are skipped
        {"QUJD\r\n  REVG", "ABCDEF"},
        {"QU\nJD", "A@"},            // a break inside a group leaves a hole: QU_J, then D alone
        {"QU=JD", "A@"},             // so does "=" in the middle
        {"QQ", "A"},                 // padding is not required
        {"-_QUJD", "ABC"},           // URL-safe characters are not in the alphabet
        {"\xC3\xA9QUJD", "ABC"},     // nor are bytes from 128 up
        {"+/+/", "\xFB\xFF\xBF"},
        {"!!!", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
        EXPECT_EQ(decodeBase64ToByteArray(c.text), c.bytes) << c.text;
    }
}

// The decoding rule read one position at a time, as written down: what the decoder, which
// takes whole groups of valid characters at once, must answer for every text.
std::string decodedByPosition(std::string_view text) {
    const auto value = [](char c) -> int {
        const std::string_view alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const auto at = alphabet.find(c);
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    };
    std::string out;
    std::size_t p = 0;
    while (p < text.size()) {
        if (value(text[p]) < 0) {
            ++p;
            continue;
        }
        std::uint32_t group = static_cast<std::uint32_t>(value(text[p])) << 18;
        int count = 0;
        for (std::size_t k = 1; k <= 3 && p + k < text.size(); ++k) {
            if (value(text[p + k]) < 0) continue;
            group |= static_cast<std::uint32_t>(value(text[p + k])) << (18 - 6 * k);
            ++count;
        }
        for (int i = 0; i < count; ++i, group <<= 8) out += static_cast<char>(group >> 16);
        p += 4;
    }
    return out;
}

TEST(Base64, WholeGroupsAndGroupsWithHolesDecodeAsByPosition) {
    // Long valid runs broken now and then by bytes outside the alphabet, at every offset.
    std::mt19937 random(11);
    const std::string alphabet = "QUJDREVGabc+/0129=\n -\xC3\xA9";
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t size = random() % 64;
        for (std::size_t i = 0; i < size; ++i) {
            const bool valid = random() % 8 != 0;
            text += valid ? alphabet[random() % 17] : alphabet[17 + random() % 6];
        }
        EXPECT_EQ(decodeBase64(text), decodedByPosition(text)) << text;
    }
}

TEST(Base64, TextIsReadAsUtf8WithMalformedBytesAsReplacementCharacters) {
    // The stray byte reads as U+FFFD, three bytes outside the alphabet, so the group of its Q
    // ends before the next Q; taken raw it would be one byte and shift every later group.
    EXPECT_EQ(decodeBase64ToByteArray("Q\xFFQUJD"), "ABC");
    EXPECT_EQ(decodeBase64("Q\xFFQUJD"), "@\x04$");
}

TEST(Base64, EncodesWithTheStandardAlphabetAndPaddingAndReadsBack) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"A", "QQ=="},
        {"AB", "QUI="},
        {"ABC", "QUJD"},
        {"ABCD", "QUJDRA=="},
        {"\xFB\xFF\xBF", "+/+/"},
        {std::string("\0\0\0\xFF", 4), "AAAA/w=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeBase64(c.bytes), c.text);
        EXPECT_EQ(decodeBase64(encodeBase64(c.bytes)), c.bytes);
    }
}

TEST(Base64, ChunksEncodeAsTheirConcatenation) {
    // Every split of texts of each length modulo three into three chunks, empty chunks too.
    const std::string texts[] = {"ABCDEFG", "ABCDEFGH",
                                 std::string("\xFB\xFF\xBF\0"
                                             "ABC\xFF\x01",
                                             9)};
    for (const std::string& bytes : texts) {
        for (std::size_t a = 0; a <= bytes.size(); ++a) {
            for (std::size_t b = a; b <= bytes.size(); ++b) {
                std::string out = "prefix:";
                Base64Appender base64(out);
                base64.append(std::string_view(bytes).substr(0, a));
                base64.append(std::string_view(bytes).substr(a, b - a));
                base64.append(std::string_view(bytes).substr(b));
                base64.finish();
                EXPECT_EQ(out, "prefix:" + encodeBase64(bytes)) << a << " " << b;
                EXPECT_EQ(out.size(), 7 + base64Size(bytes.size()));
            }
        }
    }
}

}  // namespace
}  // namespace tarvo::viewframe
