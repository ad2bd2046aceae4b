/*
 * Pins JSON string escaping and the writer's output byte for byte, with the escaper's text, its
 * quoted form and its predicted size all checked against one table.
 */
#include <gtest/gtest.h>

#include "foundation/json/JsonEscape.hpp"
#include "foundation/json/JsonWriter.hpp"

namespace tarvo::foundation::json {
namespace {

TEST(JsonEscape, EscapesExactlyQuotesBackslashesAndControlCharacters) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\"b", "a\\\"b"},
        {"back\\slash", "back\\\\slash"},
        {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {std::string("\0\x01\x1f", 3), "\\u0000\\u0001\\u001f"},
        {"\x0b\x1a", "\\u000b\\u001a"},
        {"a/b", "a/b"},
        {"\x7f", "\x7f"},
        {"ñ € 😀 \u2028", "ñ € 😀 \u2028"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escaped(c.in), c.out) << c.in;
        EXPECT_EQ(jsonString(c.in), "\"" + c.out + "\"");
        // The size counts bytes of the escaped form: \x01 alone gives 6, and an unescaped ñ gives
        // 2.
        EXPECT_EQ(escapedSize(c.in), c.out.size()) << c.in;
    }
}

TEST(JsonWriter, PlacesSeparatorsAndWritesCompactly) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("a");
    w.beginArray();
    w.integer(-1);
    w.boolean(true);
    w.null();
    w.string("x\"y");
    w.beginObject();
    w.endObject();
    w.endArray();
    w.key("b");
    // Raw text goes out unquoted and unescaped, so the caller must pass valid JSON.
    w.raw("1.5");
    w.endObject();
    EXPECT_EQ(out, R"({"a":[-1,true,null,"x\"y",{}],"b":1.5})");
}

}  // namespace
}  // namespace tarvo::foundation::json
