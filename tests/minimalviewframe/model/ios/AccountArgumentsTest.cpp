/*
 * Checks how the account-related argument records are read strictly from JSON text, and how the
 * results compare, hash and print. Each case goes from a text to an outcome string, which is
 * either the record written back in its own key order or the failure's message. Missing keys,
 * unknown keys, wrong value kinds and trailing input each have their own message, and syntax
 * errors carry an offset. The last test separates records compared by their fields from one
 * compared by identity.
 */
#include <gtest/gtest.h>

#include <string>

#include "../RecordChecks.hpp"
#include "minimalviewframe/model/ios/IOSChangePassword.hpp"
#include "minimalviewframe/model/ios/IOSConfirmForgotPassword.hpp"
#include "minimalviewframe/model/ios/IOSCreateUser.hpp"
#include "minimalviewframe/model/ios/IOSCreateUserConfirmation.hpp"
#include "minimalviewframe/model/ios/IOSForgotPassword.hpp"
#include "minimalviewframe/model/ios/IOSGenerateOTPT.hpp"
#include "minimalviewframe/model/ios/IOSLogin.hpp"
#include "minimalviewframe/model/ios/IOSSendVerificationCode.hpp"
#include "minimalviewframe/model/ios/IOSValidateOTPT.hpp"

namespace tarvo::minimalviewframe {
namespace {

using foundation::record::Mode;
using foundation::record::testing::readOutcome;
using testing::combinedHash;
using testing::expectReads;
using testing::expectValueSemantics;
using testing::In;
using testing::textHash;

// The message names the first absent key in the record's own order, not every absent one. With mdn
// and otp given, IOSValidateOTPT moves on to userName, which shows that the check passes over keys
// already read.
TEST(AccountArguments, EachRecordNamesItsFirstMissingKey) {
    const struct {
        std::string outcome;
        std::string_view key;
    } cases[] = {
        {readOutcome<IOSLogin>("{}", Mode::Strict), "user"},
        {readOutcome<IOSConfirmForgotPassword>("{}", Mode::Strict), "user"},
        {readOutcome<IOSCreateUser>("{}", Mode::Strict), "phoneNumber"},
        {readOutcome<IOSForgotPassword>("{}", Mode::Strict), "phoneNumber"},
        {readOutcome<IOSCreateUserConfirmation>("{}", Mode::Strict), "username"},
        {readOutcome<IOSSendVerificationCode>("{}", Mode::Strict), "username"},
        {readOutcome<IOSChangePassword>("{}", Mode::Strict), "previousPassword"},
        {readOutcome<IOSGenerateOTPT>("{}", Mode::Strict), "mdn"},
        {readOutcome<IOSValidateOTPT>("{}", Mode::Strict), "mdn"},
        {readOutcome<IOSValidateOTPT>(R"({"mdn":"1","otp":"2"})", Mode::Strict), "userName"},
        {readOutcome<IOSConfirmForgotPassword>(R"({"user":"u","password":"p"})", Mode::Strict),
         "confirmationCode"},
    };
    // The outcomes were computed while the table was built, so this loop only wraps each key in
    // the shared message.
    for (const auto& c : cases) {
        EXPECT_EQ(c.outcome, "Field '" + std::string(c.key) + "' is required, but it was missing");
    }
}

TEST(AccountArguments, StrictReadingOfTheirTexts) {
    // Offsets count from 0. An unknown key is reported just past its value: in
    // {"username":"ana",...} the value ends at 16, so the error says 17. A value of the wrong kind
    // is reported where it starts, so null after "user": gives 8. For trailing input, the object
    // takes offsets 0 to 26 and reading stops at 27, on the extra comma.
    expectReads<IOSLogin>({
        {R"({"password":"pw","user":"ana"})", In::Strict, R"({"user":"ana","password":"pw"})"},
        {R"({user:ana,password:true})", In::Strict, R"({"user":"ana","password":"true"})"},
        {R"({"user":"","password":""})", In::Strict, R"({"user":"","password":""})"},
        {R"({"user":"a","user":"b","password":"p"})", In::Strict, R"({"user":"b","password":"p"})"},
        {R"({"username":"ana","password":"pw"})", In::Strict,
         "Invalid JSON at 17: Encountered an unknown key username"},
        {R"({"user":null,"password":"pw"})", In::Strict,
         "Invalid JSON at 8: Expected string or non-null literal"},
        {R"({"user":["a"],"password":"pw"})", In::Strict,
         "Invalid JSON at 8: Expected string or non-null literal"},
        {"", In::Strict, "Invalid JSON at 0: Unexpected EOF"},
        {"[]", In::Strict, "Invalid JSON at 0: Expected '{, kind: CLASS'"},
        {R"({"user":"a","password":"p"},)", In::Strict,
         "Reader has not consumed the whole input: stopped at offset 27 of 28"},
    });
    // The page sends the user as "phoneNumber"; "user" is undeclared even next to it.
    expectReads<IOSForgotPassword>({
        {R"({"phoneNumber":"55"})", In::Strict,
         R"({"phoneNumber":"55","question":null,"answer":null})"},
        {R"({"phoneNumber":"55","question":null,"answer":"a"})", In::Strict,
         R"({"phoneNumber":"55","question":null,"answer":"a"})"},
        {R"({"phoneNumber":"55","user":"55"})", In::Strict,
         "Invalid JSON at 31: Encountered an unknown key user"},
    });
    // A bare number is accepted for a text field and is written back quoted.
    expectReads<IOSGenerateOTPT>({
        {R"({"mdn":5512345678})", In::Strict, R"({"mdn":"5512345678"})"},
    });
    // The declared key is userName, so the lower-case n makes this one unknown. That error comes
    // before the missing userName is noticed.
    expectReads<IOSValidateOTPT>({
        {R"({"mdn":"1","otp":"2","username":"u"})", In::Strict,
         "Invalid JSON at 35: Encountered an unknown key username"},
    });
}

TEST(AccountArguments, ValueRecordsCompareByFieldsPlainOneByIdentity) {
    const auto login = record::read<IOSLogin>(R"({"user":"ana","password":"pw"})");
    // The second text only swaps the keys, which must not affect equality; the third changes the
    // password alone.
    expectValueSemantics(login, record::read<IOSLogin>(R"({"password":"pw","user":"ana"})"),
                         record::read<IOSLogin>(R"({"user":"ana","password":"pw2"})"));
    // Fields are combined in declaration order as 31 * hash("ana") + hash("pw"), whatever the
    // order of the keys in the text.
    EXPECT_EQ(login.hashCode(), combinedHash({textHash("ana"), textHash("pw")}));
    const auto forgot = record::read<IOSForgotPassword>(R"({"phoneNumber":"55"})");
    // The text form says user although the JSON key is phoneNumber, so renaming either one must
    // leave the other alone.
    EXPECT_EQ(forgot.toString(), "IOSForgotPassword(user=55, question=null, answer=null)");
    // An absent field hashes to 0 but still multiplies the running value by 31, so the result is
    // hash("55") * 31 * 31, wrapped to 32 bits.
    EXPECT_EQ(forgot.hashCode(), combinedHash({textHash("55"), 0, 0}));
    EXPECT_EQ(record::read<IOSValidateOTPT>(R"({"mdn":"1","otp":"2","userName":"u"})").toString(),
              "IOSValidateOTPT(mdn=1, otp=2, userName=u)");

    const std::string text = R"({"username":"ana"})";
    const auto once = record::read<IOSSendVerificationCode>(text);
    EXPECT_EQ(once.username, "ana");
    EXPECT_EQ(once, once);
    // Both sides come from the same text, yet they are unequal because this record compares by
    // identity; only the object against itself is equal.
    EXPECT_NE(once, record::read<IOSSendVerificationCode>(text));
}

}  // namespace
}  // namespace tarvo::minimalviewframe
