/*
 * Pins the request that carries an mdn with an otp, read in Lenient mode, and the reply with its
 * isOtpValid flag, read in Strict mode. The same unknown key that the request would skip is
 * therefore an error in the reply.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/ValidateOTPTDataChild.hpp"
#include "login/model/ValidateOTPTResponseChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// With both required keys absent, the error names mdn, the first in written order. A null mdn is a
// different failure: the key was found, so the message gives the position of the value, 7, instead
// of calling the field missing. Here the optional key is spelled userName, in the input and in the
// output alike.
TEST(ValidateOTPTDataChild, LenientParameters) {
    expectReads<ValidateOTPTDataChild>({
        {R"({"mdn":"55","otp":"123456"})", In::Lenient,
         R"({"mdn":"55","otp":"123456","userName":null})"},
        {R"({"mdn":"55","otp":123456,"userName":"ana","channel":"sms"})", In::Lenient,
         R"({"mdn":"55","otp":"123456","userName":"ana"})"},
        {R"({"otp":"1"})", In::Lenient, "Field 'mdn' is required, but it was missing"},
        {"{}", In::Lenient, "Field 'mdn' is required, but it was missing"},
        {R"({"mdn":"55"})", In::Lenient, "Field 'otp' is required, but it was missing"},
        {R"({"mdn":null,"otp":"1"})", In::Lenient,
         "Invalid JSON at 7: Expected string or non-null literal"},
    });
}

// The response code is text, so a bare 0 becomes "0" and is not padded to "00"; code comparing it
// with "00" would see a difference. The quoted flag is read without regard to case, but a word
// such as "valid" is an error and not false.
TEST(ValidateOTPTResponseChild, StrictVerdict) {
    expectReads<ValidateOTPTResponseChild>({
        {R"({"responseCode":"00","isOtpValid":true})", In::Strict,
         R"({"responseCode":"00","responseMessage":null,"isOtpValid":true})"},
        {R"({"responseCode":"00","responseMessage":null,"isOtpValid":"FALSE"})", In::Strict,
         R"({"responseCode":"00","responseMessage":null,"isOtpValid":false})"},
        {R"({"responseCode":0,"responseMessage":"ok","isOtpValid":true})", In::Strict,
         R"({"responseCode":"0","responseMessage":"ok","isOtpValid":true})"},
        {R"({"responseCode":"00"})", In::Strict,
         "Field 'isOtpValid' is required, but it was missing"},
        {R"({"responseMessage":"m"})", In::Strict,
         "Field 'responseCode' is required, but it was missing"},
        {R"({"responseCode":"00","isOtpValid":"valid"})", In::Strict,
         "valid does not represent a Boolean"},
        {R"({"responseCode":"00","isOtpValid":true,"mdn":"55"})", In::Strict,
         "Invalid JSON at 49: Encountered an unknown key mdn"},
    });
    testing::expectObjectText(ValidateOTPTResponseChild(), "ValidateOTPTResponseChild");
}

}  // namespace
}  // namespace tarvo::login
