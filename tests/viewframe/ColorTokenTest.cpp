/*
 * Checks how BaseColor turns a design token such as "RGBA(1.0, 0.5, 0.0, 0.5)/#ff8000" into a
 * colour. getRGBAColor splits the RGBA text into four component strings and throws when there are
 * too few; colorOf takes the part before the slash, reads the numbers and, on failure, prints two
 * lines and still answers a colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineForms.hpp"
#include "foundation/Failure.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "viewframe/core/userstory/BaseColor.hpp"

namespace tarvo::viewframe {
namespace {

using testing::hidden;
using Texts = std::vector<std::string>;

// Answers the failure's full text, type name included, whereas the lines colorOf prints carry the
// message alone.
std::string failureOf(const std::string& token) {
    try {
        BaseColor().getRGBAColor(token);
    } catch (const foundation::Failure& failure) {
        return failure.text();
    }
    return "no failure";
}

// Text without the word rgba, in whatever letter case, gives four "0.0"; the word may also follow
// the brackets. Components past the fourth are dropped, and a no-break space is trimmed like a
// blank.
TEST(BaseColor, SplitsTheTokenIntoFourTrimmedComponents) {
    const struct {
        std::string token;
        Texts rgba;
    } cases[] = {
        {"#ffffff", {"0.0", "0.0", "0.0", "0.0"}},
        {"", {"0.0", "0.0", "0.0", "0.0"}},
        {"RGBA 1,2,3,4", {"1", "2", "3", "4"}},
        {"rgba(1.0, 0.5, 0.0, 0.5)", {"1.0", "0.5", "0.0", "0.5"}},
        {"RGBA(0.0, 0.0,\u00a00.0, 1.0)", {"0.0", "0.0", "0.0", "1.0"}},
        {"RgBa(1, 2, 3, 4, 5)", {"1", "2", "3", "4"}},
        {"RGBA(1, 2, 3, 4) ", {"(1", "2", "3", "4)"}},  // a blank after ")" keeps both brackets
        {"(1, 2, 3, 4)rgba", {"1", "2", "3", "4"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseColor().getRGBAColor(c.token), c.rgba) << c.token;
    EXPECT_EQ(failureOf("RGBA(1, 2, 3)"),
              "IndexOutOfBoundsException: Index 3 out of bounds for length 3");
}

TEST(BaseColor, TokensGiveColoursComponentByComponent) {
    platform::headless::ScopedLogCapture log;
    const struct {
        std::string token;
        platform::ui::Color color;
        Texts lines;
    } cases[] = {
        {"RGBA(1.0, 0.5, 0.0, 0.5)/#ff8000", {1.0, 0.5, 0.0, 0.5}, {}},
        {"rgba(1.0, 0.5, 0.0, 0.5)/#FF8000", {1.0, 0.5, 0.0, 0.5}, {}},
        {"RGBA(0.0, 0.0,\u00a00.0, 1.0)/#000000", {0.0, 0.0, 0.0, 1.0}, {}},
        {"RGBA(2.5, -1, 1e0, 1.0)/#ffffff", {2.5, -1.0, 1.0, 1.0}, {}},  // not clamped
        {"RGBA(1.0, 1.0, 1.0, 1.0)", {0.0, 0.0, 0.0, 1.0}, {}},
        {"", {0.0, 0.0, 0.0, 1.0}, {}},
        {"/#ffffff", {0.0, 0.0, 0.0, 1.0}, {}},
        {"(1.0, 0.0, 0.0, 1.0)/#ff0000", {0.0, 0.0, 0.0, 0.0}, {}},
        {"RGBA(1.0, 1.0, 1.0, 1.0, 0.3)/#ffffff", {1.0, 1.0, 1.0, 1.0}, {}},
        {"RGBA(1.0, 1.0, 1.0)/#ffffff",
         {0.0, 0.0, 0.0, 1.0},
         {"hexColor value " + hidden("RGBA(1.0, 1.0, 1.0)"),
          "Exception Index 3 out of bounds for length 3"}},
        {"RGBA(1.0, 0.5, x, 1.0)/#ffffff",
         {1.0, 0.5, 0.0, 1.0},
         {"hexColor value " + hidden("RGBA(1.0, 0.5, x, 1.0)"),
          "Exception Invalid number format: '" + hidden("x") + "'"}},
        {"RGBA(1.0, 1.0, 1.0, 1.0) /#ffffff",
         {0.0, 0.0, 0.0, 1.0},
         {"hexColor value " + hidden("RGBA(1.0, 1.0, 1.0, 1.0) "),
          "Exception Invalid number format: '" + hidden("(1.0") + "'"}},
        {"RGBA(1,5, 0.5, 0.5, 1.0)/#ffffff", {1.0, 5.0, 0.5, 0.5}, {}},  // no locale commas
    };
    for (const auto& c : cases) {
        // One capture serves the whole table, so it is emptied for each row; rows with no lines
        // then also prove that nothing was printed.
        log.log().clear();
        EXPECT_EQ(BaseColor::colorOf(c.token), c.color) << c.token;
        EXPECT_EQ(log->lines(), c.lines) << c.token;
    }
}

}  // namespace
}  // namespace tarvo::viewframe
