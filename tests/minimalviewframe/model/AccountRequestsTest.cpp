/*
 * Pins down the JSON, equality, hash and text form of the account request records and of the
 * Device that some of them carry. The write table compares record::write output with exact
 * strings, so key order and explicit nulls count as much as the values. The read tables feed JSON
 * back through expectReads, giving for a row either the record as written again or the failure
 * message. The last test compares separately built objects, then checks hashes against textHash
 * and combinedHash. The tests share no mutable state, only the kNullDevice text, and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordChecks.hpp"
#include "minimalviewframe/model/ChangePasswordRequest.hpp"
#include "minimalviewframe/model/ConfirmForgotPasswordRequest.hpp"
#include "minimalviewframe/model/CreateUserRequest.hpp"
#include "minimalviewframe/model/Device.hpp"
#include "minimalviewframe/model/ForgotPasswordRequest.hpp"
#include "minimalviewframe/model/GenerateOTPTRequest.hpp"
#include "minimalviewframe/model/LoginRequest.hpp"
#include "minimalviewframe/model/SendVerificationCodeRequest.hpp"
#include "minimalviewframe/model/ValidateOTPTRequest.hpp"

namespace tarvo::minimalviewframe {
namespace {

using testing::combinedHash;
using testing::expectReads;
using testing::expectValueSemantics;
using testing::In;
using testing::textHash;

// Written form of Device("d", "m", "t"): the three given texts, then six null fields. It is the
// expected device both on its own and nested inside LoginRequest, so a change to Device's keys or
// their order has to be made here too.
constexpr const char* kNullDevice =
    R"({"deviceId":"d","model":"m","type":"t","appId":null,"evidenceId":null,)"
    R"("externalId":null,"latitude":null,"longitude":null,"msisdn":null})";

// Compares whole strings, not parsed JSON, so a reordered key or a dropped null fails even where
// the meaning would be the same.
TEST(AccountRequests, WrittenAsTheBridgeSendsThem) {
    // Held by shared_ptr because LoginRequest takes its device that way; nullptr stands for no
    // device and is written as "device":null.
    const auto device = std::make_shared<Device>("d", "m", "t");
    const struct {
        std::string written;
        std::string expected;
    } cases[] = {
        {record::write(LoginRequest("ana", "pw", nullptr)),
         R"({"username":"ana","password":"pw","device":null})"},
        {record::write(LoginRequest("ana", "pw", device)),
         R"({"username":"ana","password":"pw","device":)" + std::string(kNullDevice) + "}"},
        // The two sign-up calls: every key written, those left out as null, no "terms".
        {record::write(CreateUserRequest::Builder()
                           .phoneNumber("5512345678")
                           .device(nullptr)
                           .password("pw")
                           .build()),
         R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
         R"("phoneNumber":"5512345678","device":null,"password":"pw","username":null,)"
         R"("confirmationCode":null})"},
        {record::write(CreateUserRequest::Builder()
                           .device(nullptr)
                           .username("ana")
                           .confirmationCode("123456")
                           .build()),
         R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
         R"("phoneNumber":null,"device":null,"password":null,"username":"ana",)"
         R"("confirmationCode":"123456"})"},
        {record::write(ChangePasswordRequest("old", "new", nullptr)),
         R"({"previousPassword":"old","newPassword":"new","device":null})"},
        {record::write(ForgotPasswordRequest("5512345678", std::nullopt, std::nullopt)),
         R"({"username":"5512345678","question":null,"answer":null})"},
        {record::write(ConfirmForgotPasswordRequest("ana", "pw", "99")),
         R"({"username":"ana","password":"pw","confirmationCode":"99"})"},
        {record::write(GenerateOTPTRequest("5512345678")), R"({"mdn":"5512345678"})"},
        {record::write(SendVerificationCodeRequest("ana")), R"({"username":"ana"})"},
        {record::write(ValidateOTPTRequest("5512345678", "1234", "ana")),
         R"({"mdn":"5512345678","otp":"1234","userName":"ana"})"},
        // Texts are escaped, so the JSON stays valid whatever the page sent.
        {record::write(LoginRequest("a\"b", "c\\d\ne", nullptr)),
         R"({"username":"a\"b","password":"c\\d\ne","device":null})"},
        {record::write(SendVerificationCodeRequest("")), R"({"username":""})"},
    };
    // EXPECT_EQ, unlike an ASSERT, lets the loop go on after a mismatch, so one run shows every
    // wrong row.
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// Covers absent keys, null values and unknown keys, which fail with different messages.
TEST(AccountRequests, ReadWithTheirOwnRules) {
    // Input order is free, but the result is written in the record's own order: password before
    // username comes back as username first. Of several missing fields the first declared is
    // named, so {} reports username. Offsets count from zero and, for an unknown key, point just
    // past its value: 51 is the closing brace here. A fault inside the nested device surfaces as
    // the whole read's failure.
    expectReads<LoginRequest>({
        {R"({"password":"pw","username":"ana"})", In::Both,
         R"({"username":"ana","password":"pw","device":null})"},
        {R"({"username":"ana"})", In::Both, "Field 'password' is required, but it was missing"},
        {R"({})", In::Both, "Field 'username' is required, but it was missing"},
        {R"({"username":"ana","password":"pw","newPassword":"x"})", In::Strict,
         "Invalid JSON at 51: Encountered an unknown key newPassword"},
        {R"({"username":"ana","password":"pw","newPassword":"x"})", In::Lenient,
         R"({"username":"ana","password":"pw","device":null})"},
        {R"({"username":"ana","password":"pw","device":{"deviceId":"d","model":"m","type":"t"}})",
         In::Both,
         R"({"username":"ana","password":"pw","device":)" + std::string(kNullDevice) + "}"},
        {R"({"username":"ana","password":"pw","device":{"deviceId":"d","model":"m"}})", In::Both,
         "Field 'type' is required, but it was missing"},
    });
    // Only username is required; question and answer fall back to null when absent.
    expectReads<ForgotPasswordRequest>({
        {R"({"username":"u"})", In::Both, R"({"username":"u","question":null,"answer":null})"},
        {R"({"question":"q","answer":"a"})", In::Both,
         "Field 'username' is required, but it was missing"},
    });
    // A null for a required text is not treated as a missing key: it fails at the value itself,
    // index 32 being the "n" of null.
    expectReads<ValidateOTPTRequest>({
        {R"({"mdn":"1","otp":"2"})", In::Both, "Field 'userName' is required, but it was missing"},
        {R"({"mdn":"1","otp":"2","userName":null})", In::Both,
         "Invalid JSON at 32: Expected string or non-null literal"},
    });
    // With no required field, {} is a valid request of nine nulls. The key terms is not one of
    // this record's keys, so strict reading refuses it, at index 15, the closing brace after
    // "true".
    expectReads<CreateUserRequest>({
        {R"({"terms":"true"})", In::Strict, "Invalid JSON at 15: Encountered an unknown key terms"},
        {R"({})", In::Both,
         R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
         R"("phoneNumber":null,"device":null,"password":null,"username":null,)"
         R"("confirmationCode":null})"},
    });
}

// The second row supplies msisdn but not type, showing that a later optional field does not make
// up for a missing required one.
TEST(AccountRequests, DeviceFieldsBeyondTheFirstThreeMayBeAbsent) {
    expectReads<Device>({
        {R"({"deviceId":"d","model":"m","type":"t"})", In::Both, kNullDevice},
        {R"({"deviceId":"d","model":"m","msisdn":"55"})", In::Both,
         "Field 'type' is required, but it was missing"},
    });
}

// Equal arguments are built as separate objects, so a comparison by address would fail.
TEST(AccountRequests, DataRecordsCompareHashAndPrintByValue) {
    const auto device = std::make_shared<Device>("d", "m", "t");
    const LoginRequest withDevice("ana", "pw", device);
    // Devices compare by value: another device object with the same fields is the same device.
    expectValueSemantics(withDevice,
                         LoginRequest("ana", "pw", std::make_shared<Device>("d", "m", "t")),
                         LoginRequest("ana", "pw", nullptr));
    EXPECT_EQ(LoginRequest("ana", "pw", nullptr).toString(),
              "LoginRequest(username=ana, password=pw, device=null)");
    EXPECT_EQ(withDevice.toString(),
              "LoginRequest(username=ana, password=pw, device=Device(deviceId=d, model=m, type=t, "
              "appId=null, evidenceId=null, externalId=null, latitude=null, longitude=null, "
              "msisdn=null))");
    // The device enters the hash through its own hashCode, not its address; otherwise two equal
    // requests could hash differently.
    EXPECT_EQ(withDevice.hashCode(),
              combinedHash({textHash("ana"), textHash("pw"), device->hashCode()}));
    // Absent fields count as 0 but keep their place: three text hashes followed by six zeros.
    EXPECT_EQ(device->hashCode(),
              combinedHash({textHash("d"), textHash("m"), textHash("t"), 0, 0, 0, 0, 0, 0}));

    // Builds a fresh object at each call, so comparing signUp() with signUp() never compares an
    // object with itself.
    const auto signUp = [] {
        return CreateUserRequest::Builder().phoneNumber("5512345678").password("pw").build();
    };
    expectValueSemantics(signUp(), signUp(),
                         CreateUserRequest::Builder().phoneNumber("5512345678").build());
    // Fields the builder was never given equal nullopt, and the unset device equals nullptr, so
    // leaving out a setter is the same as passing no value.
    EXPECT_EQ(signUp(), CreateUserRequest(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          "5512345678", nullptr, "pw", std::nullopt, std::nullopt));
    EXPECT_EQ(ForgotPasswordRequest("u", std::nullopt, "a").toString(),
              "ForgotPasswordRequest(username=u, question=null, answer=a)");

    // The third request differs in userName alone, the last field, so equality that stopped after
    // mdn and otp would be caught.
    expectValueSemantics(ValidateOTPTRequest("55", "1234", "ana"),
                         ValidateOTPTRequest("55", "1234", "ana"),
                         ValidateOTPTRequest("55", "1234", "bob"));
    EXPECT_EQ(ValidateOTPTRequest("55", "1234", "ana").toString(),
              "ValidateOTPTRequest(mdn=55, otp=1234, userName=ana)");
    EXPECT_EQ(ValidateOTPTRequest("55", "1234", "ana").hashCode(),
              combinedHash({textHash("55"), textHash("1234"), textHash("ana")}));
    EXPECT_EQ(SendVerificationCodeRequest("ana").toString(),
              "SendVerificationCodeRequest(username=ana)");
}

}  // namespace
}  // namespace tarvo::minimalviewframe
