/*
 * Pins how numbers turn into text and back: the layout of floats and doubles, and which texts the
 * integer and real parsers take. The formatting tests compare whole strings, while the parsing
 * tests expect a result that converts to false when a text is refused. No state passes from one
 * test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/json/NumberText.hpp"

namespace tarvo::foundation::json {
namespace {

TEST(NumberText, FloatTextIsShortestWithAPointAndCapitalExponentOutsideTheRange) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1.0f, "1.0"},
        {4.5f, "4.5"},
        {-2.25f, "-2.25"},
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {100.0f, "100.0"},
        {123456.79f, "123456.79"},
        {0.001f, "0.001"},
        {0.00099f, "9.9E-4"},
        {1.5e-4f, "1.5E-4"},
        {9999999.0f, "9999999.0"},
        {1.0e7f, "1.0E7"},
        {1.25e8f, "1.25E8"},
        {std::numeric_limits<float>::max(), "3.4028235E38"},
        {std::numeric_limits<float>::denorm_min(), "1.4E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(floatText(c.value), c.text);
}

TEST(NumberText, DoubleTextFollowsTheSameLayout) {
    std::string out;
    appendDouble(out, 0.1);
    out += ' ';
    appendDouble(out, 1e7);
    out += ' ';
    appendDouble(out, 1e-5);
    EXPECT_EQ(out, "0.1 1.0E7 1.0E-5");
}

TEST(NumberText, IntegersAreAnOptionalSignAndDigitsWithinRange) {
    EXPECT_EQ(parseInt64("12"), 12);
    EXPECT_EQ(parseInt64("+12"), 12);
    EXPECT_EQ(parseInt64("-12"), -12);
    EXPECT_EQ(parseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    // A sign needs a digit right after it, and blanks are not trimmed. 9223372036854775808 is one
    // above the 64-bit maximum and is refused, not clamped.
    for (const char* bad : {"", "+", "-", "12a", "1.5", " 12", "12 ", "+-1", "++1", "1e3",
                            "9223372036854775808", "0x10"}) {
        EXPECT_FALSE(parseInt64(bad)) << bad;
    }
    EXPECT_FALSE(parseInt32("2147483648"));
}

TEST(NumberText, RealsAreWholeDecimalTexts) {
    EXPECT_EQ(parseFloat("4.5"), 4.5f);
    EXPECT_EQ(parseFloat("-1e3"), -1000.0f);
    EXPECT_EQ(parseFloat("+2"), 2.0f);
    // Too large a real becomes infinity, whereas an integer out of range is refused.
    EXPECT_EQ(parseFloat("1e999"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(parseDouble("0.25"), 0.25);
    for (const char* bad : {"", "abc", "4.5x", " 4.5", "1,5", "+-1"}) {
        EXPECT_FALSE(parseFloat(bad)) << bad;
    }
}

}  // namespace
}  // namespace tarvo::foundation::json
