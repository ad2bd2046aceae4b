/*
 * Pins the JSON contract of the user-creation request and its answer. A case gives an input text,
 * a reading mode and an expected text, which is either the record written back as JSON or the
 * message of the failure. Reading and writing are thus checked in one pass, and further checks
 * build a record in code and write it directly. The tests share nothing but the constant for the
 * empty request.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/CreateUserDataChild.hpp"
#include "login/model/CreateUserResponseChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// All ten keys are written even when nothing is set, so an absent member shows up as null and not
// as a missing key.
constexpr std::string_view kEmptyRequest =
    R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
    R"("phoneNumber":null,"device":null,"password":null,"username":null,)"
    R"("confirmationCode":null,"terms":null})";

TEST(CreateUserDataChild, NoKeyRequiredStrictOnUnknownKeys) {
    // The keys stand in the order the writer uses and none is left out, so this text must come
    // back unchanged.
    const std::string full =
        R"({"name":"Ana","fathersName":"F","mothersName":"M","emailAddress":"a@b.mx",)"
        R"("phoneNumber":"5512345678","device":{"deviceId":"d","model":"m","type":"t",)"
        R"("appId":null,"evidenceId":null,"externalId":null,"latitude":null,"longitude":null,)"
        R"("msisdn":null},"password":"pw","username":"ana","confirmationCode":"123",)"
        R"("terms":"true"})";
    // A bare true for terms is read as text and written back quoted. Key names are case-sensitive:
    // userName is unknown here, and position 17 is the index just after its value. A device
    // object, once given, must hold its own required keys or the whole read fails.
    expectReads<CreateUserDataChild>({
        {"{}", In::Strict, kEmptyRequest},
        {R"({"name":"Ana","emailAddress":"a@b.mx","phoneNumber":"5512345678"})", In::Strict,
         R"({"name":"Ana","fathersName":null,"mothersName":null,"emailAddress":"a@b.mx",)"
         R"("phoneNumber":"5512345678","device":null,"password":null,"username":null,)"
         R"("confirmationCode":null,"terms":null})"},
        {full, In::Strict, full},
        {R"({"terms":true,"device":null})", In::Strict,
         R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
         R"("phoneNumber":null,"device":null,"password":null,"username":null,)"
         R"("confirmationCode":null,"terms":"true"})"},
        {R"({"userName":"ana"})", In::Strict,
         "Invalid JSON at 17: Encountered an unknown key userName"},
        {R"({"device":{"model":"m","type":"t"}})", In::Strict,
         "Field 'deviceId' is required, but it was missing"},
    });
    EXPECT_EQ(record::write(CreateUserDataChild()), kEmptyRequest);
    CreateUserDataChild confirmation;
    confirmation.username = "ana";
    confirmation.confirmationCode = "123456";
    EXPECT_EQ(record::write(confirmation),
              R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
              R"("phoneNumber":null,"device":null,"password":null,"username":"ana",)"
              R"("confirmationCode":"123456","terms":null})");
    testing::expectObjectText(confirmation, "CreateUserDataChild");
}

TEST(CreateUserResponseChild, UserNameRequiredPhoneUnderPhoneNumberKey) {
    // Unlike the request, the answer spells its keys userName and phone_number. A null userName
    // fails at 12, where the value starts, because the key is present but its value may not be
    // null.
    expectReads<CreateUserResponseChild>({
        {R"({"userName":"ana"})", In::Strict,
         R"({"userName":"ana","temporalPassword":null,"emailAddress":null,"phone_number":null})"},
        {R"({"phone_number":"+5255","emailAddress":"a@b.mx","temporalPassword":"t","userName":"a"})",
         In::Strict,
         R"({"userName":"a","temporalPassword":"t","emailAddress":"a@b.mx","phone_number":"+5255"})"},
        {R"({"userName":"ana","phoneNumber":"+5255"})", In::Strict,
         "Invalid JSON at 39: Encountered an unknown key phoneNumber"},
        {R"({"emailAddress":"a@b.mx"})", In::Both,
         "Field 'userName' is required, but it was missing"},
        {R"({"userName":null})", In::Both,
         "Invalid JSON at 12: Expected string or non-null literal"},
        {R"("ana")", In::Both, "Invalid JSON at 0: Expected '{, kind: CLASS'"},
    });
}

}  // namespace
}  // namespace tarvo::login
