/*
 * Checks how two small records read and write JSON: each row gives a text, a reading mode, and
 * either the text written back or the message of the refusal. Offsets in the messages count from
 * zero.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/SendVerificationCodeDataChild.hpp"
#include "login/model/SendVerificationCodeDataResponseChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

TEST(SendVerificationCodeDataChild, UsernameOnly) {
    // Offset 28 is the closing brace after "mdn":"55", while the null is reported at 12, where the
    // value begins. An empty username is accepted; a missing or null one is not.
    expectReads<SendVerificationCodeDataChild>({
        {R"({"username":""})", In::Strict, R"({"username":""})"},
        {R"({"username":"ana","mdn":"55"})", In::Strict,
         "Invalid JSON at 28: Encountered an unknown key mdn"},
        {"{}", In::Strict, "Field 'username' is required, but it was missing"},
        {R"({"username":null})", In::Strict,
         "Invalid JSON at 12: Expected string or non-null literal"},
    });
    EXPECT_EQ(record::write(SendVerificationCodeDataChild("ana")), R"({"username":"ana"})");
}

TEST(SendVerificationCodeDataResponseChild, ThreeRequiredTexts) {
    // The input below names the keys in reverse, so this text shows that writing follows the
    // record's own order and not the input's.
    constexpr std::string_view written =
        R"({"attributeName":"phone_number","deliveryMedium":"SMS","destination":"+52***78"})";
    expectReads<SendVerificationCodeDataResponseChild>({
        {R"({"destination":"+52***78","deliveryMedium":"SMS","attributeName":"phone_number"})",
         In::Strict, written},
        {R"({"attributeName":"a","deliveryMedium":"SMS"})", In::Strict,
         "Field 'destination' is required, but it was missing"},
        {R"({"attributeName":"a","deliveryMedium":"b","destination":"c","d":"e"})", In::Strict,
         "Invalid JSON at 67: Encountered an unknown key d"},
    });
    testing::expectObjectText(SendVerificationCodeDataResponseChild(),
                              "SendVerificationCodeDataResponseChild");
}

}  // namespace
}  // namespace tarvo::login
