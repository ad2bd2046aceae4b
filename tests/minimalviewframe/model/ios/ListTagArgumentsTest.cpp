/*
 * Checks the argument records for favorites, recents and tags, all read in strict mode. Table rows
 * pair a JSON text with the record written back or with the failure's message. The entry records
 * require each of their keys, while the two listing records share one optional whole-number limit
 * and are run through the same table. The tag record alone is checked for field-based equality,
 * text form and hash; the listing record compared at the end goes by identity.
 */
#include <gtest/gtest.h>

#include <string>

#include "../RecordChecks.hpp"
#include "minimalviewframe/model/ios/IOSAddFavorites.hpp"
#include "minimalviewframe/model/ios/IOSAddRecent.hpp"
#include "minimalviewframe/model/ios/IOSAddTag.hpp"
#include "minimalviewframe/model/ios/IOSGetFavorites.hpp"
#include "minimalviewframe/model/ios/IOSGetRecent.hpp"
#include "minimalviewframe/model/ios/IOSRemoveFavorites.hpp"
#include "minimalviewframe/model/ios/IOSRemoveRecent.hpp"

namespace tarvo::minimalviewframe {
namespace {

using testing::expectReads;
using testing::expectValueSemantics;
using testing::In;
using testing::textHash;

TEST(ListArguments, EntriesNeedEveryKey) {
    // The first row gives the keys in a different order and an empty data text: the output returns
    // to declaration order, and an empty text counts as present.
    expectReads<IOSAddFavorites>({
        {R"({"id":"e","data":"","idApp":"a","userId":"u"})", In::Strict,
         R"({"userId":"u","idApp":"a","data":"","id":"e"})"},
        {R"({})", In::Strict, "Field 'userId' is required, but it was missing"},
        {R"({"userId":"u","idApp":"a","data":"d"})", In::Strict,
         "Field 'id' is required, but it was missing"},
        // Structured data must come serialised inside a string.
        {R"({"userId":"u","idApp":"a","data":{"k":1},"id":"e"})", In::Strict,
         "Invalid JSON at 33: Expected string or non-null literal"},
        // Keys are matched case-sensitively, and an unknown one fails before missing ones.
        {R"({"userID":"u"})", In::Strict, "Invalid JSON at 13: Encountered an unknown key userID"},
    });
    // Bare 42 and true are taken as texts, so they come back quoted rather than as a number and a
    // Boolean.
    expectReads<IOSAddRecent>({
        {R"({"userId":42,"idApp":true,"data":"d","id":"e"})", In::Strict,
         R"({"userId":"42","idApp":"true","data":"d","id":"e"})"},
    });
    // Removing needs no data, and the key is not merely ignored: sending an add entry's text here
    // fails at offset 36, just past the value "d".
    expectReads<IOSRemoveFavorites>({
        {R"({"userId":"u","idApp":"a","id":"e"})", In::Strict,
         R"({"userId":"u","idApp":"a","id":"e"})"},
        {R"({"userId":"u","idApp":"a","data":"d","id":"e"})", In::Strict,
         "Invalid JSON at 36: Encountered an unknown key data"},
    });
    expectReads<IOSRemoveRecent>({
        {R"({"userId":"u","idApp":"a"})", In::Strict, "Field 'id' is required, but it was missing"},
    });
}

// A missing limit becomes 0, and quoted, signed and negative numbers are accepted. The range is
// that of a 32-bit signed integer: -2147483648 passes, while 2147483648, one above the maximum,
// fails. Values that are no such integer give the outcome "null", but a literal null is refused
// earlier, at the token itself, with an offset.
TEST(ListArguments, LimitIsAWholeNumberQuotedOrBare) {
    // Left without its closing brace so that each case can append its limit; the loop adds the
    // brace.
    const std::string prefix = R"({"userId":"u","idApp":"a")";
    const struct {
        std::string limit;  // the key and value added to the object, or nothing
        std::string outcome;
    } cases[] = {
        {"", R"({"userId":"u","idApp":"a","limit":0})"},
        {R"(,"limit":5)", R"({"userId":"u","idApp":"a","limit":5})"},
        {R"(,"limit":"5")", R"({"userId":"u","idApp":"a","limit":5})"},
        {R"(,"limit":+5)", R"({"userId":"u","idApp":"a","limit":5})"},
        {R"(,"limit":-1)", R"({"userId":"u","idApp":"a","limit":-1})"},
        {R"(,"limit":"-2147483648")", R"({"userId":"u","idApp":"a","limit":-2147483648})"},
        {R"(,"limit":5.5)", "null"},
        {R"(,"limit":"five")", "null"},
        {R"(,"limit":"")", "null"},
        {R"(,"limit":2147483648)", "null"},
        {R"(,"limit":null)", "Invalid JSON at 34: Expected string or non-null literal"},
    };
    for (const auto& c : cases) {
        // For the case ,"limit":5 this builds {"userId":"u","idApp":"a","limit":5}. With the empty
        // case the object simply closes after idApp.
        const std::string args = prefix + c.limit + "}";
        EXPECT_EQ(foundation::record::testing::readOutcome<IOSGetFavorites>(
                      args, foundation::record::Mode::Strict),
                  c.outcome)
            << args;
        // The same expectation for both records keeps their limit rules from drifting apart.
        EXPECT_EQ(foundation::record::testing::readOutcome<IOSGetRecent>(
                      args, foundation::record::Mode::Strict),
                  c.outcome)
            << args;
    }
}

TEST(IOSAddTag, ReadsTwoTextsAndHasValueSemantics) {
    // The tag list is carried as a text and not parsed, so its inner quotes stay escaped when
    // written back. A real array fails at offset 35, where its bracket opens. Blanks around the
    // whole object are allowed even in strict mode.
    expectReads<IOSAddTag>({
        {R"({"key":"tags","tagJsonArrayString":"[\"a\",\"b\"]"})", In::Strict,
         R"({"key":"tags","tagJsonArrayString":"[\"a\",\"b\"]"})"},
        {R"({"key":"tags"})", In::Strict,
         "Field 'tagJsonArrayString' is required, but it was missing"},
        {R"({"key":"tags","tagJsonArrayString":["a"]})", In::Strict,
         "Invalid JSON at 35: Expected string or non-null literal"},
        {R"( {"key":"k","tagJsonArrayString":"t"}  )", In::Strict,
         R"({"key":"k","tagJsonArrayString":"t"})"},
    });
    const auto tag = record::read<IOSAddTag>(R"({"key":"k","tagJsonArrayString":"[1]"})");
    expectValueSemantics(tag, record::read<IOSAddTag>(R"({"tagJsonArrayString":"[1]","key":"k"})"),
                         record::read<IOSAddTag>(R"({"key":"k","tagJsonArrayString":"[2]"})"));
    EXPECT_EQ(tag.toString(), "IOSAddTag(key=k, tagJsonArrayString=[1])");
    // Two fields give 31 * hash(key) + hash(tags). The sum is done unsigned because it may wrap,
    // which would be undefined for signed integers.
    EXPECT_EQ(tag.hashCode(),
              static_cast<std::int32_t>(31u * static_cast<std::uint32_t>(textHash("k")) +
                                        static_cast<std::uint32_t>(textHash("[1]"))));

    // The list records are plain: two reads of one text are two different records.
    const std::string args = R"({"userId":"u","idApp":"a"})";
    EXPECT_NE(record::read<IOSGetFavorites>(args), record::read<IOSGetFavorites>(args));
}

}  // namespace
}  // namespace tarvo::minimalviewframe
