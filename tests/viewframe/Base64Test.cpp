#include <gtest/gtest.h>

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
