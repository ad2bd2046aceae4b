/*
 * Drives the JSON reader through two helpers: one reads a single text value, the other skips a
 * whole value and hands back the failure it raised. Both then require the end of the input, so
 * leftovers count as errors. The tests cover decoding, repair of malformed UTF-8, exact failure
 * messages and offsets, what log lines may show of a failure, the nesting limit and truncated
 * input.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/json/JsonDecodingFailure.hpp"
#include "foundation/json/JsonReader.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::foundation::json {
namespace {

std::string textOf(std::string_view json) {
    JsonReader reader(json);
    std::string text(reader.readText());
    // Trailing blanks pass this check, as " abc " shows; a further value would raise a failure.
    reader.expectEnd();
    return text;
}

JsonDecodingFailure caught(std::string_view json) {
    try {
        JsonReader reader(json);
        reader.skipValue();
        reader.expectEnd();
    } catch (const JsonDecodingFailure& failure) {
        return failure;
    }
    // Stands for success, so callers can compare good and bad inputs by message alone.
    return JsonDecodingFailure("no failure");
}

std::string failureOf(std::string_view json) { return caught(json).messageOrNull(); }

TEST(JsonReader, DecodesStringsAndTakesBareLiteralsAsTheirCharacters) {
    EXPECT_EQ(textOf(R"("a\"b\\c\/d\b\f\n\r\t")"), "a\"b\\c/d\b\f\n\r\t");
    EXPECT_EQ(textOf(R"("\u00e9\u20AC")"), "é€");
    EXPECT_EQ(textOf(R"("\ud83d\ude00")"), "😀");
    EXPECT_EQ(textOf(R"("\ud83d x")"), "\uFFFD x");  // lone surrogate
    EXPECT_EQ(textOf(" abc "), "abc");
    EXPECT_EQ(textOf("-12.5e3"), "-12.5e3");
    EXPECT_EQ(textOf("true"), "true");
    EXPECT_EQ(textOf("\"null\""), "null");
}

TEST(JsonReader, MalformedUtf8ReadsAsReplacementCharacters) {
    // The literal is split because a hex escape takes every hex digit after it, and b is one.
    EXPECT_EQ(textOf("\"a\xff" "b\""), "a\uFFFDb");
    EXPECT_EQ(textOf("\"\xe2\x82\""), "\uFFFD");
    EXPECT_EQ(textOf("\"\\n\xc3\""), "\n\uFFFD");
    EXPECT_EQ(textOf("x\xf0\x9f"), "x\uFFFD");
}

TEST(JsonReader, SyntaxFailuresCarryTheirUtf16Offsets) {
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {R"({"a":1,})", "Invalid JSON at 6: Unexpected trailing comma"},
        {R"([1,])", "Invalid JSON at 2: Unexpected trailing comma"},
        {R"({"a" 1})", "Invalid JSON at 5: Expected ':'"},
        {R"({"a":1 "b":2})", "Invalid JSON at 7: Expected end of the object or comma"},
        {R"("abc)", "Invalid JSON at 4: Unexpected EOF"},
        {R"("abc\)", "Invalid JSON at 5: Unexpected EOF after escape character"},
        {R"("\u12)", "Invalid JSON at 5: Unexpected EOF during unicode escape"},
        {R"("\q")", "Invalid JSON at 2: Invalid escaped char 'q'"},
        {R"("\u12g4")", "Invalid JSON at 5: Invalid hexadecimal digit in unicode escape"},
        {R"({"é😀":})", "Invalid JSON at 7: Expected a value"},
        {"{", "Invalid JSON at 1: Unexpected EOF"},
        {"", "Invalid JSON at 0: Unexpected EOF"},
        {"[1] 2", "Reader has not consumed the whole input: stopped at offset 4 of 5"},
    };
    // Offsets count UTF-16 units, not bytes: in {"é😀":} the emoji takes two units, so the closing
    // brace is at 7, where a byte count would give 10.
    for (const auto& c : cases) {
        const auto failure = caught(c.json);
        EXPECT_EQ(failure.messageOrNull(), c.message) << c.json;
        // The reader's own words: log lines show the cause as the host reads it.
        EXPECT_EQ(failure.shownMessage(), c.message) << c.json;
    }
}

TEST(JsonReader, OutsideTextInAFailureIsHiddenFromLogLinesButNotFromTheHost) {
    const auto failure = caught(R"("\é")");
    EXPECT_EQ(failure.messageOrNull(), "Invalid JSON at 2: Invalid escaped char 'é'");
    // The character shows as its length and hash, as any outside value on a line.
    EXPECT_EQ(failure.shownMessage(), "Invalid JSON at 2: Invalid escaped char '" +
                                          text::shownText("{}", std::string_view("é")) + "'");
}

TEST(JsonReader, NestingIsBounded) {
    // Exactly the maximum depth still reads; the limit rejects only the level after it.
    const std::string deep = std::string(JsonReader::kMaxDepth, '[') +
                             std::string(JsonReader::kMaxDepth, ']');
    EXPECT_EQ(failureOf(deep), "no failure");
    // The 257th bracket, at offset 256, is refused, so the reader stops there however long the
    // input is.
    const std::string tooDeep(1'000'000, '[');
    EXPECT_EQ(failureOf(tooDeep), "Invalid JSON at 256: Nesting deeper than 256 levels");
}

TEST(JsonReader, EveryPrefixOfAValidTextEitherReadsOrFailsCleanly) {
    const std::string json =
        R"( {"a": [1, -2.5e3, true, null, "x\u00e9\n"], b: {"c": {}}, "d": "😀"} )";
    // The cut moves by bytes, so some prefixes end inside the four bytes of the emoji; n equal to
    // the size takes the whole text.
    for (std::size_t n = 0; n <= json.size(); ++n) {
        // Success is possible before the last step, since the prefix that lacks only the final
        // blank is already a complete object.
        const std::string message = failureOf(json.substr(0, n));
        EXPECT_TRUE(message == "no failure" || message.starts_with("Invalid JSON at ")) << n;
    }
    EXPECT_EQ(failureOf(json), "no failure");
}

}  // namespace
}  // namespace tarvo::foundation::json
