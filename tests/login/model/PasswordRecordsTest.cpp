/*
 * Pins the records for changing, confirming and recovering a password, all read in Strict mode.
 * For each type the rows show the required keys, the nulls written for absent optional ones and
 * the refusal of an unknown key. Objects built through constructors are then written out, which
 * ties the order of the constructor arguments to the JSON keys.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/ChangePasswordDataChild.hpp"
#include "login/model/ConfirmForgotPasswordDataChild.hpp"
#include "login/model/ForgotPasswordDataChid.hpp"
#include "login/model/ForgotPasswordResponseChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// A username is not part of this record, so sending one is refused, although the other two
// password requests here require it.
TEST(ChangePasswordDataChild, TwoRequiredPasswordsAndAPlainObject) {
    expectReads<ChangePasswordDataChild>({
        {R"({"newPassword":"n"})", In::Strict,
         "Field 'previousPassword' is required, but it was missing"},
        {R"({"previousPassword":"p"})", In::Strict,
         "Field 'newPassword' is required, but it was missing"},
        {R"({"previousPassword":"p","newPassword":"n","username":"u"})", In::Strict,
         "Invalid JSON at 56: Encountered an unknown key username"},
    });
    // The device is not a constructor argument here, and its key is still written, as null.
    EXPECT_EQ(record::write(ChangePasswordDataChild("p", "n")),
              R"({"previousPassword":"p","newPassword":"n","device":null})");
    // Two objects built from the same values must differ: equality does not look at the contents.
    EXPECT_NE(ChangePasswordDataChild("p", "n"), ChangePasswordDataChild("p", "n"));
    // The object text names the type and carries no field values, so neither password shows up in
    // it.
    testing::expectObjectText(ChangePasswordDataChild("p", "n"), "ChangePasswordDataChild");
}

// Input order does not matter, but written order is fixed, and a missing field is reported in that
// written order: with only confirmationCode present, the message names username and not password.
// An unknown key is refused even when its value is null, as the device row shows.
TEST(ConfirmForgotPasswordDataChild, ThreeRequiredTexts) {
    expectReads<ConfirmForgotPasswordDataChild>({
        {R"({"confirmationCode":123456,"password":"n","username":"ana"})", In::Strict,
         R"({"username":"ana","password":"n","confirmationCode":"123456"})"},
        {R"({"username":"ana","password":"n"})", In::Strict,
         "Field 'confirmationCode' is required, but it was missing"},
        {R"({"confirmationCode":"1"})", In::Strict,
         "Field 'username' is required, but it was missing"},
        {R"({"username":"ana","password":"n","confirmationCode":"1","device":null})", In::Strict,
         "Invalid JSON at 69: Encountered an unknown key device"},
    });
    // Three distinct values make a swap of two arguments visible in the output.
    EXPECT_EQ(record::write(ConfirmForgotPasswordDataChild("ana", "n", "1")),
              R"({"username":"ana","password":"n","confirmationCode":"1"})");
}

// The question and the answer are independent of the username and may both be absent; a question
// alone fails because the username is required.
TEST(ForgotPasswordDataChid, UsernameAloneGivesNullQuestionAndAnswer) {
    expectReads<ForgotPasswordDataChid>({
        {R"({"username":"ana"})", In::Strict,
         R"({"username":"ana","question":null,"answer":null})"},
        {R"({"username":"ana","question":"q","answer":"a"})", In::Strict,
         R"({"username":"ana","question":"q","answer":"a"})"},
        {R"({"question":"q"})", In::Strict, "Field 'username' is required, but it was missing"},
        {R"({"username":"ana","mdn":"1"})", In::Strict,
         "Invalid JSON at 27: Encountered an unknown key mdn"},
    });
    EXPECT_EQ(record::write(ForgotPasswordDataChid("ana")),
              R"({"username":"ana","question":null,"answer":null})");
}

TEST(ForgotPasswordResponseChild, EveryKeyOptional) {
    // The text for a record with nothing set, expected both from reading {} and from writing a
    // default-constructed object.
    constexpr std::string_view empty =
        R"({"name":null,"deliveryMedium":null,"destination":null,"username":null,"question":null})";
    constexpr std::string_view full =
        R"({"name":"CodeDeliveryDetails","deliveryMedium":"SMS","destination":"+52***5678",)"
        R"("username":"ana","question":"q"})";
    // Optional does not mean open: every known key may be absent, yet attributeName is still
    // refused.
    expectReads<ForgotPasswordResponseChild>({
        {"{}", In::Strict, empty},
        {full, In::Strict, full},
        {R"({"name":"n","attributeName":"phone_number"})", In::Strict,
         "Invalid JSON at 42: Encountered an unknown key attributeName"},
    });
    EXPECT_EQ(record::write(ForgotPasswordResponseChild()), empty);
}

}  // namespace
}  // namespace tarvo::login
