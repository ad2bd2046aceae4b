/*
 * Covers the device record alone and nested in a password change, and the request and answer for
 * registering a device. Tables send texts through a read and compare the rewritten JSON or the
 * failure message in the stated modes. The two device constants serve both alone and nested, so a
 * change to the device's written form touches both tests. Checks on single members follow where
 * the rewritten text alone would not show which member received a value.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/ChangePasswordDataChild.hpp"
#include "login/model/CreateDeviceDataChild.hpp"
#include "login/model/CreateDeviceResponseChild.hpp"
#include "login/model/DeviceDataChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// The expected output for a device with just the three required keys: the six optional ones are
// written as null.
constexpr std::string_view kBareDevice =
    R"({"deviceId":"d1","model":"m","type":"ios","appId":null,"evidenceId":null,)"
    R"("externalId":null,"latitude":null,"longitude":null,"msisdn":null})";
// Complete and in written order, so it serves as both input and expected output. The coordinates
// are quoted because the record carries them as text.
constexpr std::string_view kFullDevice =
    R"({"deviceId":"d1","model":"m","type":"ios","appId":"a","evidenceId":"e",)"
    R"("externalId":"x","latitude":"19.4","longitude":"-99.1","msisdn":"5512345678"})";

TEST(DeviceDataChild, NineFlatKeysThreeRequired) {
    // The first row gives the keys in reverse to show that output order does not follow input
    // order. In the strict row the unknown os key ends at 51, and the lenient row reads the same
    // text and simply loses that key. Neither mode excuses a missing model or a null type.
    expectReads<DeviceDataChild>({
        {R"({"type":"ios","model":"m","deviceId":"d1"})", In::Both, kBareDevice},
        {kFullDevice, In::Both, kFullDevice},
        {R"({"deviceId":"d1","type":"ios"})", In::Both,
         "Field 'model' is required, but it was missing"},
        {"{}", In::Both, "Field 'deviceId' is required, but it was missing"},
        {R"({"deviceId":"d1","model":"m","type":"ios","os":"17"})", In::Strict,
         "Invalid JSON at 51: Encountered an unknown key os"},
        {R"({"deviceId":"d1","model":"m","type":"ios","os":"17"})", In::Lenient, kBareDevice},
        {R"({"deviceId":"d1","model":"m","type":null})", In::Both,
         "Invalid JSON at 36: Expected string or non-null literal"},
    });
    // Built from the same three values as the one it is compared with below, yet unequal, since
    // devices compare by object.
    DeviceDataChild device("d1", "m", "ios");
    EXPECT_EQ(record::write(device), kBareDevice);
    EXPECT_NE(device, DeviceDataChild("d1", "m", "ios"));
    testing::expectObjectText(device, "DeviceDataChild");
}

// A `device` member, here of the password-change record: a nested device object or null,
// read under the enclosing read's mode.
TEST(DeviceDataChild, AsTheDeviceMemberOfAnotherRecord) {
    const std::string withDevice =
        R"({"previousPassword":"p","newPassword":"n","device":)" + std::string(kFullDevice) + "}";
    // The mode reaches into the nested object: the unknown os key fails a strict read and is
    // dropped by a lenient one. Positions count from the start of the outer text, so os is
    // reported at 96 and a device given as text at 51, where that value starts. A failure inside
    // the device fails the whole record.
    expectReads<ChangePasswordDataChild>({
        {R"({"previousPassword":"p","newPassword":"n"})", In::Both,
         R"({"previousPassword":"p","newPassword":"n","device":null})"},
        {R"({"previousPassword":"p","newPassword":"n","device":null})", In::Both,
         R"({"previousPassword":"p","newPassword":"n","device":null})"},
        {withDevice, In::Both, withDevice},
        {R"({"previousPassword":"p","newPassword":"n","device":{"deviceId":"d","model":"m",)"
         R"("type":"t","os":1}})",
         In::Strict, "Invalid JSON at 96: Encountered an unknown key os"},
        {R"({"previousPassword":"p","newPassword":"n","device":{"deviceId":"d","model":"m",)"
         R"("type":"t","os":1}})",
         In::Lenient,
         R"({"previousPassword":"p","newPassword":"n","device":{"deviceId":"d","model":"m",)"
         R"("type":"t","appId":null,"evidenceId":null,"externalId":null,"latitude":null,)"
         R"("longitude":null,"msisdn":null}})"},
        {R"({"previousPassword":"p","newPassword":"n","device":{"model":"m"}})", In::Both,
         "Field 'deviceId' is required, but it was missing"},
        {R"({"previousPassword":"p","newPassword":"n","device":"d1"})", In::Both,
         "Invalid JSON at 51: Expected '{, kind: CLASS'"},
    });
    const auto read = record::read<ChangePasswordDataChild>(withDevice);
    // The assertion ends the test when no device was read, so the lines below do not dereference a
    // null pointer.
    ASSERT_TRUE(read.device);
    EXPECT_EQ(read.device->msisdn, "5512345678");
    EXPECT_EQ(read.device->latitude, "19.4");
}

TEST(CreateDeviceDataChild, FiveRequiredKeys) {
    constexpr std::string_view full =
        R"({"deviceId":"d1","model":"m","sivlanId":"s1","type":"ios","active":true})";
    // A quoted "FALSE" is accepted as a boolean but the number 1 is not. A missing active is a
    // failure in both modes, because this key has no default to fall back on.
    expectReads<CreateDeviceDataChild>({
        {full, In::Strict, full},
        {R"({"active":"FALSE","type":"ios","sivlanId":"s1","model":"m","deviceId":"d1"})",
         In::Strict,
         R"({"deviceId":"d1","model":"m","sivlanId":"s1","type":"ios","active":false})"},
        {R"({"deviceId":"d1","model":"m","sivlanId":"s1","type":"ios"})", In::Both,
         "Field 'active' is required, but it was missing"},
        {R"({"deviceId":"d1","model":"m","sivlanId":"s1","type":"ios","active":1})", In::Strict,
         "1 does not represent a Boolean"},
    });
    // The record built in code must give the same text as the one read, which ties the
    // constructor's argument order to the written keys.
    EXPECT_EQ(record::write(CreateDeviceDataChild("d1", "m", "s1", "ios", true)), full);
    testing::expectObjectText(CreateDeviceDataChild(), "CreateDeviceDataChild");
}

TEST(CreateDeviceResponseChild, ElevenRequiredKeysActiveAsIsActive) {
    constexpr std::string_view full =
        R"({"lid":"l","model":"m","sivlanId":"s","deviceTypeKey":"k","deviceTypeValue":"v",)"
        R"("registrationDate":"2024-01-01","isActive":true,"transactionId":"t","id":"i",)"
        R"("idSivlan":"is","deviceTypeId":"dt"})";
    // The answer uses the key isActive where the request uses active. The second row also lacks
    // required keys, but the unknown active is reported first, at 116, because it is met while the
    // object is still being read. When several required keys are missing, as in the last row, the
    // first in written order, lid, is named.
    expectReads<CreateDeviceResponseChild>({
        {full, In::Strict, full},
        {R"({"lid":"l","model":"m","sivlanId":"s","deviceTypeKey":"k","deviceTypeValue":"v",)"
         R"("registrationDate":"r","active":true})",
         In::Strict, "Invalid JSON at 116: Encountered an unknown key active"},
        {R"({"lid":"l","model":"m","sivlanId":"s","deviceTypeKey":"k","deviceTypeValue":"v",)"
         R"("registrationDate":"r","isActive":true,"transactionId":"t","id":"i",)"
         R"("idSivlan":"is"})",
         In::Strict, "Field 'deviceTypeId' is required, but it was missing"},
        {R"({"sivlanId":"s"})", In::Lenient, "Field 'lid' is required, but it was missing"},
    });
    // The keys sivlanId and idSivlan are easily swapped, so the input gives them different values,
    // "s" and "is", and each member is checked separately. The member active is filled from
    // isActive.
    const auto read = record::read<CreateDeviceResponseChild>(full);
    EXPECT_TRUE(read.active);
    EXPECT_EQ(read.sivlanId, "s");
    EXPECT_EQ(read.idSivlan, "is");
}

}  // namespace
}  // namespace tarvo::login
