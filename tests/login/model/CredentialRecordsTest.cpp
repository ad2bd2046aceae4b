/*
 * Checks the two credential records: how they are written and printed, how the login parameters
 * are read, and what makes two of them equal. The reading table compares each input with the
 * rewritten record or the failure message. The last test covers equality and recomputes the hash
 * step by step, because texts take part by value but a device takes part as an object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordCases.hpp"
#include "login/model/LoginCredentialsChild.hpp"
#include "login/model/LoginCredentialsNewPasswordChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

TEST(LoginCredentialsChild, HostTextHoldsFourMembers) {
    // The quote inside the password is escaped on writing, so the expected raw string holds a
    // backslash before it. The members left out of the constructor call are written as null.
    EXPECT_EQ(record::write(LoginCredentialsChild("ana", "s3cret\"")),
              R"({"username":"ana","password":"s3cret\"","newPassword":null,"device":null})");
    EXPECT_EQ(LoginCredentialsChild("ana", "pw").toString(),
              "LoginCredentialsChild(username=ana, password=pw, newPassword=null, device=null)");
}

TEST(LoginCredentialsNewPasswordChild, StrictReadOfTheLoginParameters) {
    // This is the written form of a device given with just its three required keys; the other six
    // are added as null.
    const std::string device = R"({"deviceId":"d","model":"m","type":"t","appId":null,)"
                               R"("evidenceId":null,"externalId":null,"latitude":null,)"
                               R"("longitude":null,"msisdn":null})";
    // Input order does not matter, and output is always username, password, newPassword, device.
    // With both required keys missing, username is named first. The unknown remember key is
    // reported at 49, just after its value, whereas a null password is reported at 29, where the
    // value starts.
    expectReads<LoginCredentialsNewPasswordChild>({
        {R"({"password":"pw","username":"ana"})", In::Strict,
         R"({"username":"ana","password":"pw","newPassword":null,"device":null})"},
        {R"({"username":"ana","password":"pw","newPassword":"n2","device":null})", In::Strict,
         R"({"username":"ana","password":"pw","newPassword":"n2","device":null})"},
        {R"({"username":"ana","password":"pw","device":{"deviceId":"d","model":"m","type":"t"}})",
         In::Strict,
         R"({"username":"ana","password":"pw","newPassword":null,"device":)" + device + "}"},
        {R"({"username":"ana","password":"pw","remember":true})", In::Strict,
         "Invalid JSON at 49: Encountered an unknown key remember"},
        {R"({"newPassword":"n"})", In::Strict, "Field 'username' is required, but it was missing"},
        {R"({"username":"ana"})", In::Strict, "Field 'password' is required, but it was missing"},
        {R"({"username":"ana","password":null})", In::Strict,
         "Invalid JSON at 29: Expected string or non-null literal"},
        {R"({"username":["ana"],"password":"pw"})", In::Strict,
         "Invalid JSON at 12: Expected string or non-null literal"},
    });
}

TEST(CredentialRecords, ValueSemanticsWithDevicesByObject) {
    using Pw = LoginCredentialsNewPasswordChild;
    // Absence is nullopt for the new password and a null pointer for the device; two such records
    // with equal texts are equal.
    const Pw a("ana", "pw", std::nullopt, nullptr);
    const Pw b("ana", "pw", std::nullopt, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_NE(a, Pw("ana", "pw", "new", nullptr));
    EXPECT_EQ(a.toString(),
              "LoginCredentialsNewPasswordChild(username=ana, password=pw, newPassword=null, "
              "device=null)");

    // Devices compare by object: equal values in two device records are two devices.
    auto device1 = std::make_shared<DeviceData>("d", "m", "t");
    // Holds the same values as device1 but is a separate object, which is all it takes to make the
    // two records below differ.
    auto device2 = std::make_shared<DeviceData>("d", "m", "t");
    EXPECT_NE(Pw("ana", "pw", std::nullopt, device1), Pw("ana", "pw", std::nullopt, device2));
    // Sharing one pointer makes the records equal again.
    EXPECT_EQ(Pw("ana", "pw", std::nullopt, device1), Pw("ana", "pw", std::nullopt, device1));
    const Pw withDevice("ana", "pw", std::nullopt, device1);
    EXPECT_EQ(withDevice.toString(),
              "LoginCredentialsNewPasswordChild(username=ana, password=pw, "
              "newPassword=null, device=" +
                  device1->toString() + ")");
    // hash(username), then 31 * h + next for password, newPassword (0) and device.
    std::uint32_t h = static_cast<std::uint32_t>(record::hash(std::string("ana")));
    // The sum is kept in unsigned arithmetic so that overflow wraps, where signed overflow would
    // be undefined.
    h = 31u * h + static_cast<std::uint32_t>(record::hash(std::string("pw")));
    // The absent newPassword adds 0, but its multiplication by 31 must stay, or the later device
    // hash would be combined with the wrong factor.
    h = 31u * h;
    // The device contributes its own hashCode, so the expected value has to use this very object
    // and not device2.
    h = 31u * h + static_cast<std::uint32_t>(device1->hashCode());
    EXPECT_EQ(withDevice.hashCode(), static_cast<std::int32_t>(h));
}

}  // namespace
}  // namespace tarvo::login
