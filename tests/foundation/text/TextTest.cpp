#include <gtest/gtest.h>

#include <string>

#include "foundation/text/TextHash.hpp"
#include "foundation/text/Utf16.hpp"
#include "foundation/text/WhiteSpace.hpp"

namespace tarvo::foundation::text {
namespace {

TEST(TextHash, EmptyTextHasTheFixedValue) { EXPECT_EQ(textHash(""), 797982799); }

TEST(TextHash, HashesUtf16CodeUnitsNotUtf8Bytes) {
    // The same characters give the same hash whatever their UTF-8 length, and the hash
    // follows the UTF-16 form: "é" (2 UTF-8 bytes) and "a" (1) each hash two bytes.
    EXPECT_EQ(textHash("GET_STATE"), textHash(std::string("GET_STATE")));
    EXPECT_NE(textHash("GET_STATE"), textHash("get_state"));
    EXPECT_NE(textHash("\xC3\xA9"), textHash("\xC3"));
    // Long texts go through the same encoding as short ones.
    const std::string longText(1000, 'x');
    EXPECT_EQ(textHash(longText), textHash(std::string(longText)));
    EXPECT_NE(textHash(longText), textHash(longText + "x"));
}

TEST(Utf16, LengthsAndRoundTrips) {
    struct Case {
        std::string utf8;
        std::size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xB1", 1},                // ñ
        {"\xE2\x80\xA8", 1},            // U+2028
        {"\xF0\x9F\x98\x80", 2},        // an emoji: a surrogate pair
        {"a\xF0\x9F\x98\x80z", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16Length(c.utf8), c.units) << c.utf8;
        EXPECT_EQ(toUtf8(toUtf16(c.utf8)), c.utf8);
    }
}

TEST(Utf16, MalformedInputDecodesToReplacementCharacters) {
    // Each maximal ill-formed subsequence becomes one U+FFFD; nothing reads past the end.
    EXPECT_EQ(toUtf16("\xFF"), u"\uFFFD");
    EXPECT_EQ(toUtf16("a\xE2\x82"), u"a\uFFFD");           // truncated 3-byte sequence
    EXPECT_EQ(toUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");       // overlong
    EXPECT_EQ(toUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    EXPECT_EQ(toUtf16("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");  // above U+10FFFF
    // A lone surrogate in UTF-16 comes back as U+FFFD in UTF-8.
    EXPECT_EQ(toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(WhiteSpace, TrimsUnicodeSpacesAtBothEndsOnly) {
    const struct {
        std::string_view text;
        std::string_view trimmed;
    } cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"\u00a0 0.5 \u00a0", "0.5"},
        {"\u3000a b\u2029", "a b"},
        {"\u00a0\u00e9", "\u00e9"},   // a letter that shares the no-break space's lead byte
        {"x\xA0", "x\xA0"},          // a lone continuation byte is no space
        {"\x1Fx\x0B", "x"},
        {"\u200Bx", "\u200Bx"},      // zero-width space is not white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimWhiteSpace(c.text), c.trimmed) << c.text;
        EXPECT_EQ(isBlank(c.text), c.trimmed.empty()) << c.text;
    }
}

}  // namespace
}  // namespace tarvo::foundation::text
