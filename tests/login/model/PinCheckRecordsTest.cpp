/*
 * Pins the records of the NIP check: the request with its nip, and two one-key answers, success
 * and isValid. The request is read mostly in Lenient mode and the answers in Strict mode, so the
 * two answer types cannot stand in for each other.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/ValidNipLocalResponse.hpp"
#include "login/model/ValidateNIPDataChild.hpp"
#include "login/model/ValidateNIPDataResponseChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// A username in the input does not fill the member userName, because that member belongs to the
// key sivlanId. Lenient reading drops the username and leaves sivlanId null; Strict reading
// refuses it.
TEST(ValidateNIPDataChild, NipKeyAndSivlanIdKey) {
    expectReads<ValidateNIPDataChild>({
        {R"({"nip":"1234"})", In::Lenient, R"({"sivlanId":null,"nip":"1234"})"},
        {R"({"nip":"1234","username":"ana"})", In::Lenient, R"({"sivlanId":null,"nip":"1234"})"},
        {R"({"nip":1234})", In::Lenient, R"({"sivlanId":null,"nip":"1234"})"},
        {R"({"nip":"1234","username":"ana"})", In::Strict,
         "Invalid JSON at 30: Encountered an unknown key username"},
        {R"({"sivlanId":"s-1"})", In::Both, "Field 'nip' is required, but it was missing"},
        {R"({"nip":null})", In::Lenient, "Invalid JSON at 7: Expected string or non-null literal"},
    });
    ValidateNIPDataChild check(std::nullopt, "1234");
    // Setting userName must show up under sivlanId in the written text.
    check.userName = "s-1";
    EXPECT_EQ(record::write(check), R"({"sivlanId":"s-1","nip":"1234"})");
}

// Quoted TRUE counts as true, but the number 1 is refused and not treated as true.
TEST(ValidNipLocalResponse, StrictBooleanSuccess) {
    expectReads<ValidNipLocalResponse>({
        {R"({"success":"TRUE"})", In::Strict, R"({"success":true})"},
        {R"({"success":false})", In::Strict, R"({"success":false})"},
        {R"({"success":1})", In::Strict, "1 does not represent a Boolean"},
        {"{}", In::Strict, "Field 'success' is required, but it was missing"},
        {R"({"success":true,"message":"ok"})", In::Strict,
         "Invalid JSON at 30: Encountered an unknown key message"},
    });
}

TEST(ValidateNIPDataResponseChild, IsValidAnswer) {
    EXPECT_EQ(record::write(ValidateNIPDataResponseChild(false)), R"({"isValid":false})");
    expectReads<ValidateNIPDataResponseChild>({
        {R"({"isValid":"true"})", In::Strict, R"({"isValid":true})"},
        {R"({"isValid":true,"success":true})", In::Strict,
         "Invalid JSON at 30: Encountered an unknown key success"},
        {"{}", In::Strict, "Field 'isValid' is required, but it was missing"},
    });
    // Equal flags do not make equal objects; compare the isValid member instead.
    EXPECT_NE(ValidateNIPDataResponseChild(true), ValidateNIPDataResponseChild(true));
}

}  // namespace
}  // namespace tarvo::login
