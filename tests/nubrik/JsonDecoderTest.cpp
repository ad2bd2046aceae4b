/*
 * Pins down how JsonDecoder sorts an object's values into kinds, how it looks up keys and what a
 * failing read reports. The tests follow one path: a decoder is made from text, keyedContainer()
 * hands out the top object, and kindOf and the typed reads query it. Malformed text fails at the
 * first step, a top value that is no object at the second, a missing or mistyped value at the
 * last. failureOf turns the thrown DecodingError into one string, so kind, key and message are
 * compared together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "nubrik/decoding/DecodingError.hpp"
#include "nubrik/decoding/JsonDecoder.hpp"
#include "nubrik/DecodingTestSupport.hpp"

namespace nubrik {
namespace {

using testing::failureOf;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Must keep the layout failureOf produces. An empty key still leaves its space, as in "NotAnObject
// : Expected a JSON object".
std::string failure(const std::string& kind, const std::string& key, const std::string& message) {
    return kind + " " + key + ": " + message;
}

// A number counts as Integer when its exact decimal value is whole and fits a signed 64-bit
// integer, however it is written: 10e-1 is 1, while 1e19 is whole but above 2^63 - 1 and so is
// Other.
TEST(JsonDecoder, TellsTheKindOfEachValue) {
    // The integer and text columns are compared only for rows of their own kind; elsewhere they
    // are filler.
    const struct {
        std::string value;
        ValueKind kind;
        std::int64_t integer;
        std::string text;
    } cases[] = {
        {"12", ValueKind::Integer, 12, ""},
        {"-0", ValueKind::Integer, 0, ""},
        {"1.0", ValueKind::Integer, 1, ""},
        {"10e-1", ValueKind::Integer, 1, ""},
        {"1E2", ValueKind::Integer, 100, ""},
        {"-0.0e5", ValueKind::Integer, 0, ""},
        {"0e999999999999", ValueKind::Integer, 0, ""},
        {"9223372036854775807", ValueKind::Integer, kMax, ""},
        // Whole as a decimal although its nearest double is 2^63.
        {"9223372036854775807.0", ValueKind::Integer, kMax, ""},
        {"92233720368547758070e-1", ValueKind::Integer, kMax, ""},
        {"-9223372036854775808", ValueKind::Integer, kMin, ""},
        {"-9223372036854775808.000", ValueKind::Integer, kMin, ""},
        {"1.5", ValueKind::Other, 0, ""},
        {"1e-1", ValueKind::Other, 0, ""},
        // Within a double's rounding of a whole number, yet not whole.
        {"1.0000000000000001", ValueKind::Other, 0, ""},
        {"9223372036854775808", ValueKind::Other, 0, ""},
        {"9223372036854775808.0", ValueKind::Other, 0, ""},
        {"-9223372036854775809", ValueKind::Other, 0, ""},
        {"18446744073709551616", ValueKind::Other, 0, ""},
        {"1e19", ValueKind::Other, 0, ""},
        {"true", ValueKind::Other, 0, ""},
        {"false", ValueKind::Other, 0, ""},
        {"{\"k\":1}", ValueKind::Other, 0, ""},
        {"[1]", ValueKind::Other, 0, ""},
        {"null", ValueKind::Null, 0, ""},
        {R"("12")", ValueKind::Text, 0, "12"},
        {R"("")", ValueKind::Text, 0, ""},
        {R"("a\"\u00e9\ud83d\ude00")", ValueKind::Text, 0, "a\"é😀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto object = JsonDecoder("{\"k\":" + c.value + "}").keyedContainer();
        // A wrong kind ends the test here, so the reads below run only on a value of the kind they
        // expect.
        ASSERT_EQ(object->kindOf("k"), c.kind);
        if (c.kind == ValueKind::Integer) {
            EXPECT_EQ(object->integer("k"), c.integer);
        }
        if (c.kind == ValueKind::Text) {
            EXPECT_EQ(object->text("k"), c.text);
        }
    }
}

// "Key" differs from "key" by case and "key " by a trailing space, so neither is found under
// "key". The two values of "twice" differ in type as well: had the first one won, text() would
// meet a number.
TEST(JsonDecoder, KeysMatchExactlyAndTheLaterOfTwoWins) {
    const auto object =
        JsonDecoder(R"({"Key":1, "key ":2, "twice":1, "twice":"later", "o":{"inner":1}})")
            .keyedContainer();
    EXPECT_EQ(object->kindOf("key"), ValueKind::Absent);
    EXPECT_EQ(object->kindOf("Key"), ValueKind::Integer);
    EXPECT_EQ(object->text("twice"), "later");
    EXPECT_EQ(object->kindOf("inner"), ValueKind::Absent);  // only the top object's own keys
}

// The plain reads throw for a missing key and for null, with a kind for each. The IfPresent reads
// answer nullopt for both, yet still throw when a value of another type is there.
TEST(JsonDecoder, ReadsFailWithTheirKindAndKey) {
    const JsonDecoder decoder(R"({"n":null, "i":7, "t":"x", "b":true})");
    const auto object = decoder.keyedContainer();
    const auto& o = *object;
    EXPECT_EQ(failureOf([&] { o.integer("m"); }),
              failure("KeyMissing", "m", R"(No value for key "m")"));
    EXPECT_EQ(failureOf([&] { o.text("n"); }),
              failure("ValueNull", "n", R"(Expected a text for key "n", found null)"));
    EXPECT_EQ(failureOf([&] { o.integer("t"); }),
              failure("TypeMismatch", "t", R"(Expected an integer for key "t")"));
    EXPECT_EQ(failureOf([&] { o.textIfPresent("i"); }),
              failure("TypeMismatch", "i", R"(Expected a text for key "i")"));
    EXPECT_EQ(failureOf([&] { o.integerIfPresent("b"); }),
              failure("TypeMismatch", "b", R"(Expected an integer for key "b")"));

    EXPECT_EQ(o.integerIfPresent("m"), std::nullopt);
    EXPECT_EQ(o.textIfPresent("n"), std::nullopt);
    EXPECT_EQ(o.integerIfPresent("i"), 7);
    EXPECT_EQ(o.textIfPresent("t"), "x");
}

TEST(JsonDecoder, OnlyAnObjectGivesAContainer) {
    for (const char* json : {"[]", R"("text")", "1", "null", "true", " [ {} ] "}) {
        SCOPED_TRACE(json);
        // Made outside failureOf: these texts are valid JSON, so construction has to succeed and
        // only keyedContainer() may throw.
        const JsonDecoder decoder(json);
        EXPECT_EQ(failureOf([&] { decoder.keyedContainer(); }),
                  failure("NotAnObject", "", "Expected a JSON object"));
    }
}

TEST(JsonDecoder, MalformedTextFailsWhenTheDecoderIsMade) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes in the text; a plain literal would be cut at the first one.
    // Offsets count from 0: in {"a":1}x the x is byte 7, and a lone { fails at byte 1, just past
    // its end.
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {"", "Invalid JSON near byte 0"},
        {"{", "Invalid JSON near byte 1"},
        {R"({"a":1}x)", "Invalid JSON near byte 7"},
        {R"({"a":1,})", "Invalid JSON near byte 7"},
        {"{\"a\":\"\xff\"}", "Invalid JSON near byte 6"},
        {"{\"a\":1e999}", "Invalid JSON near byte 9"},
        // A NUL byte ends nothing: whatever follows the value, a NUL included, fails, and a
        // fault before the NUL is the one reported.
        {"123\0"s, "Invalid JSON near byte 3"},
        {"\0"s, "Invalid JSON near byte 0"},
        {"123 \r\n\0"s, "Invalid JSON near byte 6"},
        {"\"r0,\"\r\0\0\0"s, "Invalid JSON near byte 6"},
        {"{\"a\":1}\0{}"s, "Invalid JSON near byte 7"},
        {"{\"a\":\"\0\"}"s, "Invalid JSON near byte 6"},
        {"{\"a\":\"x\0y\"}"s, "Invalid JSON near byte 7"},
        {"{\"a\":\0 1}"s, "Invalid JSON near byte 5"},
        {"{\"a\":x}\0"s, "Invalid JSON near byte 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The lambda only constructs the decoder, so the error can't come from a later read.
        EXPECT_EQ(failureOf([&] { JsonDecoder decoder(c.json); }),
                  failure("InvalidJson", "", c.message));
    }
}

TEST(JsonDecoder, AContainerOutlivesItsDecoderAndText) {
    std::unique_ptr<KeyedContainer> object;
    {
        std::string json = R"({"k":"v"})";
        object = JsonDecoder(json).keyedContainer();
        // Overwrites the text at its old length, so a container still reading from it would see
        // x's instead of v.
        json.assign(json.size(), 'x');
    }
    EXPECT_EQ(object->text("k"), "v");
}

}  // namespace
}  // namespace nubrik
