/*
 * Pins the request that carries an mdn and the reply that carries a response code, a flag and a
 * phone number, both read in Strict mode. The rows fix which keys are required, how loosely typed
 * values are converted, and the message for each refusal.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/GenerateOTPTDataChild.hpp"
#include "login/model/GenerateOTPTResponseChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// The mdn is kept as given, with no check of its content: an empty text passes, and the bare
// number 5512345678 becomes the same text as its quoted form.
TEST(GenerateOTPTDataChild, MdnAloneAsGiven) {
    expectReads<GenerateOTPTDataChild>({
        {R"({"mdn":"5512345678"})", In::Strict, R"({"mdn":"5512345678"})"},
        {R"({"mdn":""})", In::Strict, R"({"mdn":""})"},
        {R"({"mdn":5512345678})", In::Strict, R"({"mdn":"5512345678"})"},
        {"{}", In::Strict, "Field 'mdn' is required, but it was missing"},
        {R"({"mdn":"1","otp":"2"})", In::Strict,
         "Invalid JSON at 20: Encountered an unknown key otp"},
    });
    EXPECT_EQ(GenerateOTPTDataChild("5512345678").mdn, "5512345678");
}

// Only responseMessage may be left out, and it is then written as null. Keys may come in any order
// but are written in a fixed one. The flag accepts quoted text in mixed case, so "False" reads as
// false, while "si" fails the whole read instead of falling back to false.
TEST(GenerateOTPTResponseChild, HostReplyReadStrictly) {
    expectReads<GenerateOTPTResponseChild>({
        {R"({"responseCode":"00","isMercova":true,"ivrPhoneNumber":"800"})", In::Strict,
         R"({"responseCode":"00","responseMessage":null,"isMercova":true,"ivrPhoneNumber":"800"})"},
        {R"({"ivrPhoneNumber":"","isMercova":"False","responseMessage":"ok","responseCode":""})",
         In::Strict,
         R"({"responseCode":"","responseMessage":"ok","isMercova":false,"ivrPhoneNumber":""})"},
        {R"({"responseCode":"00"})", In::Strict,
         "Field 'isMercova' is required, but it was missing"},
        {R"({"responseCode":"00","isMercova":true})", In::Strict,
         "Field 'ivrPhoneNumber' is required, but it was missing"},
        {R"({"isMercova":true,"ivrPhoneNumber":"800"})", In::Strict,
         "Field 'responseCode' is required, but it was missing"},
        {R"({"responseCode":"00","isMercova":true,"ivrPhoneNumber":"800","extra":0})", In::Strict,
         "Invalid JSON at 70: Encountered an unknown key extra"},
        {R"({"responseCode":"00","isMercova":"si","ivrPhoneNumber":"800"})", In::Strict,
         "si does not represent a Boolean"},
    });
    testing::expectObjectText(GenerateOTPTResponseChild(), "GenerateOTPTResponseChild");
}

}  // namespace
}  // namespace tarvo::login
