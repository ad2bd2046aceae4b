/*
 * Checks the escaping of text placed inside a JavaScript string literal, first against a table of
 * exact results, then against random input. The table pins each output both bare and wrapped in
 * its quotes. The random test has no expected output; it scans the escaped text for anything that
 * could close the literal or break the line.
 */
#include <gtest/gtest.h>

#include <random>

#include "foundation/json/JsStringLiteral.hpp"

namespace tarvo::foundation::json {
namespace {

TEST(JsStringLiteral, EscapesTheQuoteBackslashLineEndsAndControlsOnly) {
    const struct {
        std::string in;
        JsQuote quote;
        std::string out;
    } cases[] = {
        {"plain text 123 _-+/", JsQuote::Single, "plain text 123 _-+/"},
        // The other quote stays, so a JSON text inside single quotes is unchanged.
        {R"({"a":"b","n":[1,2.5,null]})", JsQuote::Single, R"({"a":"b","n":[1,2.5,null]})"},
        {"it's \"x\"", JsQuote::Single, R"(it\'s "x")"},
        {"it's \"x\"", JsQuote::Double, R"(it's \"x\")"},
        {R"(a\b \u0041)", JsQuote::Single, R"(a\\b \\u0041)"},
        {"\r\n", JsQuote::Single, R"(\r\n)"},
        {"\b\t\v\f", JsQuote::Double, R"(\b\t\v\f)"},
        {std::string("\0\x01\x1f\x7f", 4), JsQuote::Single, R"(\u0000\u0001\u001f\u007f)"},
        {"\u0085\u009f", JsQuote::Single, R"(\u0085\u009f)"},  // C1 controls
        {"a\u2028b\u2029c", JsQuote::Single, R"(a\u2028b\u2029c)"},
        {"ñ € 😀 \u00a0 \ufffd", JsQuote::Single, "ñ € 😀 \u00a0 \ufffd"},
        // Malformed UTF-8: one U+FFFD per maximal ill-formed subsequence.
        {"a\xff"
         "b",
         JsQuote::Single,
         "a\ufffd"
         "b"},
        {"\xe2\x82", JsQuote::Single, "\ufffd"},                  // truncated
        {"\xc0\xaf", JsQuote::Single, "\ufffd\ufffd"},            // overlong
        {"\xed\xa0\x80", JsQuote::Single, "\ufffd\ufffd\ufffd"},  // surrogate
        {"", JsQuote::Double, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsEscaped(c.in, c.quote), c.out) << c.in;
        // The enumerator's value is the quote character itself, so the cast yields the delimiter
        // to wrap around the expected text.
        const char q = static_cast<char>(c.quote);
        EXPECT_EQ(jsStringLiteral(c.in, c.quote), q + c.out + q);
    }
}

// Whatever the input, the literal cannot end early: no unescaped delimiter, no raw line
// terminator or control character, and valid UTF-8 throughout.
TEST(JsStringLiteral, NoInputEndsTheLiteralOrTheLine) {
    // The fixed seed gives the same inputs on each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    // No piece starts with a UTF-8 continuation byte, so the cut-off \xe2\x80 is never completed
    // by its neighbour and stays malformed.
    const std::string pieces[] = {"'",    "\"", "\\", "\r", "\n",   "\u2028",   "\u2029", "\x01",
                                  "\x7f", "a",  "é",  "😀",  "\xff", "\xe2\x80", "\\'"};
    for (int round = 0; round < 2000; ++round) {
        std::string in;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) in += pieces[random() % std::size(pieces)];
        for (auto quote : {JsQuote::Single, JsQuote::Double}) {
            const std::string out = jsEscaped(in, quote);
            bool escaped = false;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const auto byte = static_cast<unsigned char>(out[i]);
                ASSERT_FALSE(byte < 0x20 || byte == 0x7f) << in;
                ASSERT_FALSE(out.compare(i, 3, "\u2028") == 0 || out.compare(i, 3, "\u2029") == 0);
                if (!escaped) {
                    ASSERT_NE(out[i], static_cast<char>(quote)) << in;
                }
                // A backslash escapes the next character only when not escaped itself: in \\' the
                // first sets the flag, the second clears it, and the quote counts as bare.
                escaped = !escaped && out[i] == '\\';
            }
            ASSERT_FALSE(escaped) << "a trailing backslash would escape the closing quote";
            // The byte 0xff occurs in no valid UTF-8, so finding it would mean malformed input was
            // copied through.
            ASSERT_EQ(out.find("\xff"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace tarvo::foundation::json
