#include <gtest/gtest.h>

#include <string>

#include "foundation/text/PolynomialTextHash.hpp"
#include "foundation/text/TextHash.hpp"
#include "foundation/text/Utf16.hpp"
#include "foundation/text/WhiteSpace.hpp"

namespace tarvo::foundation::text {
namespace {

// Known answers computed by a separate implementation of CityHash64 v1.1 over the UTF-16LE
// bytes, one or more for each length branch of the hash (lengths in bytes).
TEST(TextHash, KnownAnswersForEveryLengthBranch) {
    struct Case {
        std::string text;
        std::int32_t hash;
    };
    const Case cases[] = {
        {"", 797982799},                                                // 0
        {"a", 1904052060},                                              // 1 to 3: 2
        {"ab", 1742274571},                                             // 4 to 8: 4
        {"abc", 790494718},                                             // 6
        {"abcd", -1171310380},                                          // 8
        {"\xC3\xB1" "and" "\xC3\xBA", 1043350313},                      // 9 to 16: 10
        {"GET_STATE", -1730308143},                                     // 17 to 32: 18
        {"tokenActual", -1280528452},                                   // 22
        {"0123456789abcdef", -72273751},                                // 32
        {"appHash-3:ana@org", -188460282},                              // 33 to 64: 34
        {"\xF0\x9F\x98\x80 emoji and more text!", -96356563},           // 46
        {"GET_STATE_ENCRYPTED-tokenActual", 1220259111},                // 62
        {std::string(33, 'a'), -115715566},                             // over 64: 66
        {[] {
             std::string s;
             for (int i = 0; i < 33; ++i) s += "ab";
             return s + "c";
         }(),
         -359729854},                                                   // 134
        {std::string(1000, 'x'), 1096605670},                           // 2000
    };
    for (const auto& c : cases) EXPECT_EQ(textHash(c.text), c.hash) << c.text;
}

TEST(TextHash, HashesUtf16CodeUnitsNotUtf8Bytes) {
    EXPECT_NE(textHash("GET_STATE"), textHash("get_state"));
    // "é" (2 UTF-8 bytes) and a lone lead byte each become one code unit: two bytes hashed.
    EXPECT_NE(textHash("\xC3\xA9"), textHash("\xC3"));
    const std::string longText(1000, 'x');
    EXPECT_NE(textHash(longText), textHash(longText + "x"));
}

TEST(PolynomialTextHash, FoldsUtf16UnitsByThirtyOneWithWrapAround) {
    EXPECT_EQ(polynomialTextHash(""), 0);
    EXPECT_EQ(polynomialTextHash("hello"), 99162322);
    EXPECT_EQ(polynomialTextHash("A\xC3\xB1"), 65 * 31 + 0xF1);                  // "Añ"
    EXPECT_EQ(polynomialTextHash("\xF0\x9F\x98\x80"), 0xD83D * 31 + 0xDE00);   // U+1F600
    EXPECT_EQ(polynomialTextHash("polygenelubricants"), static_cast<std::int32_t>(0x80000000));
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
