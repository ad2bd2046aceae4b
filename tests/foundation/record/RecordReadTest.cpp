/*
 * Checks what reading JSON into the sample records yields, and the exact text and position of the
 * failures. Most tests read a Pair or an Everything in a chosen mode, then compare either its
 * fields or the string that failureOf builds. Strict mode refuses undeclared keys and texts that
 * are no boolean; lenient mode skips the former and reads the latter as false. Missing required
 * keys, bad numbers and wrong shapes fail in lenient mode as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "SampleRecords.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::foundation::record {
namespace {

using sample::Everything;
using sample::Pair;

// The failure a read raises, as "<type>: <message>" ("null" for an absent message).
template <class T>
std::string failureOf(std::string_view json, Mode mode) {
    // Only a Failure becomes text here; another kind of exception passes through to the test
    // framework. The value read is dropped, as callers want just the failure.
    try {
        read<T>(json, mode);
    } catch (const Failure& failure) {
        return failure.typeName() + ": " + failure.messageOrNull();
    }
    return "no failure";
}

// Offsets count UTF-16 units from zero. In the case with é and the emoji, these take one and two
// units, so the closing brace stands at 22; counted in UTF-8 bytes it would be at 25.
TEST(RecordRead, FailureTextsAndOffsets) {
    // For an unknown key the offset lies past the key itself. A scalar value is passed first:
    // "x":"y" reports 28, where the closing brace stands, and 123 reports 18, the blank right
    // after it. An object is only entered: its brace is at 14 and the report says 15.
    const struct {
        std::string json;
        std::string failure;
    } cases[] = {
        {R"({"id":"a","data":"b","x":"y"})",
         "JsonDecodingFailure: Invalid JSON at 28: Encountered an unknown key x"},
        {R"({"id":"a","x":{"z":[1]},"data":"b"})",
         "JsonDecodingFailure: Invalid JSON at 15: Encountered an unknown key x"},
        {R"({"id":"a","x": 123 ,"data":"b"})",
         "JsonDecodingFailure: Invalid JSON at 18: Encountered an unknown key x"},
        {R"({"data":"é😀","Id":"a"})",
         "JsonDecodingFailure: Invalid JSON at 22: Encountered an unknown key Id"},
        {R"({"id":"a"})", "MissingFieldFailure: Field 'data' is required, but it was missing"},
        {R"({})", "MissingFieldFailure: Field 'id' is required, but it was missing"},
        {R"([])", "JsonDecodingFailure: Invalid JSON at 0: Expected '{, kind: CLASS'"},
        {R"(  "x")", "JsonDecodingFailure: Invalid JSON at 2: Expected '{, kind: CLASS'"},
        {R"({"id":null,"data":"b"})",
         "JsonDecodingFailure: Invalid JSON at 6: Expected string or non-null literal"},
        {R"({"id": {},"data":"b"})",
         "JsonDecodingFailure: Invalid JSON at 7: Expected string or non-null literal"},
        {R"({"id":["a"],"data":"b"})",
         "JsonDecodingFailure: Invalid JSON at 6: Expected string or non-null literal"},
        {R"({"id" "a"})", "JsonDecodingFailure: Invalid JSON at 6: Expected ':'"},
        {R"({"id":"a",})", "JsonDecodingFailure: Invalid JSON at 9: Unexpected trailing comma"},
        {R"({"id":"a)", "JsonDecodingFailure: Invalid JSON at 8: Unexpected EOF"},
        {R"({"id":"a\)", "JsonDecodingFailure: Invalid JSON at 9: Unexpected EOF after escape character"},
        {R"({"id":"\u00)", "JsonDecodingFailure: Invalid JSON at 11: Unexpected EOF during unicode escape"},
        {R"({"id":"\x"})", "JsonDecodingFailure: Invalid JSON at 8: Invalid escaped char 'x'"},
        {R"({"id":"a","data":"b"} {})",
         "JsonDecodingFailure: Reader has not consumed the whole input: stopped at offset 22 of 24"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf<Pair>(c.json, Mode::Strict), c.failure) << c.json;
    }
}

// What a log line shows of a read's failure: the reader's words and the record's own field
// names as they stand, text from the input only when it is a short token.
TEST(RecordRead, FailuresShowTheirCauseOnLogLinesWithoutTheInput) {
    const auto shownOf = [](std::string_view json) {
        try {
            read<Everything>(json, Mode::Strict);
        } catch (const Failure& failure) {
            // shownMessage can come back empty, and the fallback text keeps that case apart from a
            // read that raised nothing.
            return failure.shownMessage().value_or("(hidden whole)");
        }
        return std::string("no failure");
    };
    // An outside value shows as its length and hash.
    const auto hidden = [](std::string_view value) { return text::shownText("{}", value); };
    // The key Ana shows as it stands, while Ana María is hidden. The offset grows from 22 to 28
    // because the second key is six characters longer.
    const struct {
        std::string json;
        std::string shown;
    } cases[] = {
        {R"({})", "Field 'the_text' is required, but it was missing"},
        {R"({"the_text":"","Ana":1})", "Invalid JSON at 22: Encountered an unknown key Ana"},
        {R"({"the_text":"","Ana María":1})",
         "Invalid JSON at 28: Encountered an unknown key " + hidden("Ana María")},
        {R"({"the_text":"","flag":"Ana María"})",
         hidden("Ana María") + " does not represent a Boolean"},
        {R"({"the_text":"" 1})", "Invalid JSON at 15: Expected end of the object or comma"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownOf(c.json), c.shown) << c.json;
}

TEST(RecordRead, LenientModeSkipsUndeclaredKeysOfAnyKind) {
    // Undeclared values of several shapes stand before, between and after the declared keys, so a
    // skip that stopped too early or too late would spoil id or data.
    const Pair pair = read<Pair>(
        R"({"x":{"y":[1,{"z":null}]},"id":"a","status":"s","w":[[]],"data":"b","v":-1.5e3,"n":null})",
        Mode::Lenient);
    EXPECT_EQ(pair.id, "a");
    EXPECT_EQ(pair.data, "b");
    // Missing keys still fail.
    EXPECT_EQ(failureOf<Pair>(R"({"x":1})", Mode::Lenient),
              "MissingFieldFailure: Field 'id' is required, but it was missing");
}

TEST(RecordRead, BareLiteralsRepeatedKeysAndKeyOrder) {
    // Even strict mode takes unquoted keys and values, and keys out of their declared order. A
    // bare abc or true lands in a string field as its text.
    const Pair pair = read<Pair>(R"( { data : 12 , id:abc, "data": true } )", Mode::Strict);
    EXPECT_EQ(pair.id, "abc");
    EXPECT_EQ(pair.data, "true");  // the later of two keys wins
}

TEST(RecordRead, BooleansByMode) {
    const struct {
        // Holds raw JSON, quotes included, because it is pasted unchanged after the flag key.
        const char* value;
        const char* strict;  // value read, or the failure text
        // What lenient mode reads: yes and 1 give false here, where strict mode fails.
        bool lenient;
    } cases[] = {
        {"true", "true", true},       {"\"TRUE\"", "true", true}, {"\"False\"", "false", false},
        {"false", "false", false},    {"\"yes\"", "JsonDecodingFailure: yes does not represent a Boolean", false},
        {"1", "JsonDecodingFailure: 1 does not represent a Boolean", false},
    };
    for (const auto& c : cases) {
        const std::string json = std::string(R"({"the_text":"","flag":)") + c.value + "}";
        EXPECT_EQ(read<Everything>(json, Mode::Lenient).flag, c.lenient) << c.value;
        // This first strict read finds out whether the value is accepted. If it is, a second read
        // fetches the flag, since failureOf drops what it read.
        const std::string strict = failureOf<Everything>(json, Mode::Strict);
        if (strict == "no failure") {
            EXPECT_EQ(read<Everything>(json, Mode::Strict).flag ? "true" : "false",
                      std::string(c.strict));
        } else {
            EXPECT_EQ(strict, c.strict);
        }
    }
    // Null is not taken as false, even in lenient mode.
    EXPECT_EQ(failureOf<Everything>(R"({"the_text":"","flag":null})", Mode::Lenient),
              "JsonDecodingFailure: Invalid JSON at 22: Expected string or non-null literal");
}

TEST(RecordRead, NumbersTakeQuotedOrBareTextAndFailWithoutMessage) {
    const auto e = read<Everything>(
        R"({"the_text":"","big":"-9223372036854775808","small":12,"ratio":"4.5","precise":1e-3})");
    EXPECT_EQ(e.big, INT64_MIN);
    EXPECT_EQ(e.small, 12);
    EXPECT_EQ(e.ratio, 4.5f);
    EXPECT_EQ(e.precise, 0.001);
    // The number fields get a trailing letter, a fraction for an integer, a value one above the
    // 32-bit maximum, an empty text and a word. Lenient mode does not fall back to the default for
    // them.
    for (const char* bad : {R"("small":"12a")", R"("small":1.5)", R"("small":2147483648)",
                            R"("big":"")", R"("ratio":"abc")"}) {
        EXPECT_EQ(failureOf<Everything>(std::string(R"({"the_text":"",)") + bad + "}",
                                        Mode::Lenient),
                  "NumberFormatFailure: null")
            << bad;
    }
}

TEST(RecordRead, NestedValuesNullsListsAndMaps) {
    // The bare 2 and true become texts in names. pairs is read from an array although it is
    // written as text, and quoted takes its boolean from a string in another letter case.
    const auto e = read<Everything>(R"({
        "the_text": "t", "maybe": null, "names": ["a", 2, true],
        "attributes": {"k": "v", "n": 5, "k": "w"},
        "rows": [{"pagePath": "p", "text": "x"}, {}],
        "pair": {"id": "i", "data": "d"}, "pairs": [{"id": "1", "data": "2"}],
        "badge": {"label": "L"}, "quoted": "TRUE"})",
                                    Mode::Strict);
    EXPECT_FALSE(e.maybe);
    EXPECT_EQ(e.names, (std::vector<std::string>{"a", "2", "true"}));
    EXPECT_EQ(text(e.attributes), "{k=w, n=5}");  // first position, last value
    ASSERT_EQ(e.rows.size(), 2u);
    EXPECT_EQ(text(e.rows[0]), "{pagePath=p, text=x}");
    EXPECT_EQ(e.pair->id, "i");
    EXPECT_EQ(e.pairs.at(0).data, "2");
    EXPECT_EQ(e.badge->label, "L");
    EXPECT_TRUE(e.quoted);

    // Wrong shapes and missing keys inside nested records fail the whole read.
    EXPECT_EQ(failureOf<Everything>(R"({"the_text":"","pair":{"id":"i"}})", Mode::Lenient),
              "MissingFieldFailure: Field 'data' is required, but it was missing");
    // A quoted "[]" is exactly what write gives for an empty pairs field, so written text does not
    // read back as it is.
    EXPECT_EQ(failureOf<Everything>(R"({"the_text":"","pairs":"[]"})", Mode::Lenient),
              "JsonDecodingFailure: Invalid JSON at 23: Expected '[, kind: LIST'");
    EXPECT_EQ(failureOf<Everything>(R"({"the_text":"","attributes":{"a":{}}})", Mode::Lenient),
              "JsonDecodingFailure: Invalid JSON at 33: Expected string or non-null literal");
    // A stored-only field has no key.
    EXPECT_EQ(failureOf<Everything>(R"({"the_text":"","hidden":"h"})", Mode::Strict),
              "JsonDecodingFailure: Invalid JSON at 27: Encountered an unknown key hidden");
    // Lenient mode passes over the key like an unknown one, and the field keeps its default.
    EXPECT_EQ(read<Everything>(R"({"the_text":"","hidden":"h"})", Mode::Lenient).hidden, "");
}

TEST(RecordRead, ARepeatedNestedKeyStartsFromTheDefaults) {
    // The later occurrence replaces the earlier one instead of adding to it: names ends empty
    // rather than keeping "a", and pair is the second object.
    const auto e = read<Everything>(
        R"({"the_text":"","names":["a"],"names":[],"pair":{"id":"1","data":"2"},"pair":{"data":"x","id":"y"}})");
    EXPECT_TRUE(e.names.empty());
    EXPECT_EQ(e.pair->id, "y");
}

TEST(RecordRead, ListsOfRecordsAtTheTop) {
    const auto pairs = read<std::vector<Pair>>(R"([{"id":"a","data":"b"},{"id":"c","data":"d"}])");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].id, "c");
    EXPECT_EQ(failureOf<std::vector<Pair>>(R"({})", Mode::Strict),
              "JsonDecodingFailure: Invalid JSON at 0: Expected '[, kind: LIST'");
    EXPECT_EQ(failureOf<std::vector<Pair>>(R"([{"id":"a"}])", Mode::Lenient),
              "MissingFieldFailure: Field 'data' is required, but it was missing");
}

TEST(RecordRead, DeepNestingFailsInsteadOfExhaustingTheStack) {
    // The text before the brackets is 19 characters long, and its object is level 1. The brackets
    // at offsets 19 to 273 fill levels 2 to 256, so the one at 274 is refused. As x is undeclared,
    // this shows that skipped values count towards the limit too.
    std::string deep = R"({"the_text":"","x":)" + std::string(100000, '[');
    EXPECT_EQ(failureOf<Everything>(deep, Mode::Lenient),
              "JsonDecodingFailure: Invalid JSON at 274: Nesting deeper than 256 levels");
}

}  // namespace
}  // namespace tarvo::foundation::record
