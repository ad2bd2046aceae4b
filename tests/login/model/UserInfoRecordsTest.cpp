/*
 * Pins two records read from user information whose keys are long dotted names. The larger one
 * fills many optional members, and the smaller takes just the username and stores it as sivlanId.
 * Lenient rows show that extra keys are skipped, which lets both types read texts that hold more
 * than they need. The member names differ from the keys in several places, so one test also checks
 * members directly after a read.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/UserInfoGetSivlanId.hpp"
#include "login/model/UserInfoResponseLocal.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// The dots are part of each key, and the object is flat. As in the profile record, everything
// defaults to null except instabug, which is the text "false".
constexpr std::string_view kEmptyUserInfo =
    R"({"username":null,"tarvo-profile.person.mothersName":null,"tarvo-profile.person.name":null,)"
    R"("tarvo-profile.person.secondName":null,"tarvo-profile.person.fathersName":null,)"
    R"("tarvo-profile.person.genderId":null,"tarvo-profile.person.gender":null,)"
    R"("tarvo-profile.identifiers.RFC":null,"tarvo-profile.identifiers.CURP":null,)"
    R"("tarvo-profile.identifiers.INE":null,"tarvo-profile.address.streetAddress":null,)"
    R"("tarvo-profile.address.externalNumberAddress":null,)"
    R"("tarvo-profile.address.internalNumberAddress":null,)"
    R"("tarvo-profile.address.neighborhoodIdAddress":null,)"
    R"("tarvo-profile.address.neighborhoodAddress":null,"tarvo-profile.address.cityIdAddress":null,)"
    R"("tarvo-profile.address.cityAddress":null,"tarvo-profile.address.postalCodeAddress":null,)"
    R"("tarvo-profile.address.stateIdAddress":null,"tarvo-profile.address.stateAddress":null,)"
    R"("tarvo-profile.address.countryAddress":null,"tarvo-profile.person.birthDate":null,)"
    R"("tarvo-profile.person.birthPlace":null,"tarvo-profile.telecom.Email":null,)"
    R"("phone_number":null,"tarvo-profile.identifiers.alias":null,)"
    R"("tarvo-profile.personalPhoto.profile":null,"tarvo-profile.question":null,)"
    R"("creationDate":null,"instabug":"false"})";

// A nested tarvo-profile object does not fill the dotted keys: its name Ana is skipped as part of
// an unknown key. Case counts too, so telecom.email is unknown next to telecom.Email, dropped in
// Lenient mode and refused in Strict mode.
TEST(UserInfoResponseLocal, FlatKeysHoldingDots) {
    // Every key filled: the written form of a read record is the input itself.
    const std::string full =
        R"({"username":"ana","tarvo-profile.person.mothersName":"Lopez",)"
        R"("tarvo-profile.person.name":"Ana","tarvo-profile.person.secondName":"Maria",)"
        R"("tarvo-profile.person.fathersName":"Perez","tarvo-profile.person.genderId":"M",)"
        R"("tarvo-profile.person.gender":"Mujer","tarvo-profile.identifiers.RFC":"R",)"
        R"("tarvo-profile.identifiers.CURP":"C","tarvo-profile.identifiers.INE":"I",)"
        R"("tarvo-profile.address.streetAddress":"Reforma",)"
        R"("tarvo-profile.address.externalNumberAddress":"10",)"
        R"("tarvo-profile.address.internalNumberAddress":"2B",)"
        R"("tarvo-profile.address.neighborhoodIdAddress":"n1",)"
        R"("tarvo-profile.address.neighborhoodAddress":"Centro",)"
        R"("tarvo-profile.address.cityIdAddress":"c1","tarvo-profile.address.cityAddress":"CDMX",)"
        R"("tarvo-profile.address.postalCodeAddress":"06000",)"
        R"("tarvo-profile.address.stateIdAddress":"s1","tarvo-profile.address.stateAddress":"CDMX",)"
        R"("tarvo-profile.address.countryAddress":"MX","tarvo-profile.person.birthDate":-1000,)"
        R"("tarvo-profile.person.birthPlace":"CDMX","tarvo-profile.telecom.Email":"a@b.mx",)"
        R"("phone_number":"+5255","tarvo-profile.identifiers.alias":"ana",)"
        R"("tarvo-profile.personalPhoto.profile":"iVBO","tarvo-profile.question":"q",)"
        R"("creationDate":1700000000000,"instabug":"true"})";
    // A null instabug is an error even in Lenient mode, whereas ProfileDataChild accepts and keeps
    // it. Dates are signed 64-bit: -1000 passes, but 9223372036854775808 is one above the maximum
    // and gives the outcome null.
    expectReads<UserInfoResponseLocal>({
        {"{}", In::Lenient, kEmptyUserInfo},
        {full, In::Both, full},
        {R"({"sub":"s","tarvo-profile":{"person":{"name":"Ana"}}})", In::Lenient, kEmptyUserInfo},
        {R"({"tarvo-profile.telecom.email":"a@b.mx"})", In::Lenient, kEmptyUserInfo},
        {R"({"tarvo-profile.telecom.email":"a@b.mx"})", In::Strict,
         "Invalid JSON at 39: Encountered an unknown key tarvo-profile.telecom.email"},
        {R"({"instabug":null})", In::Lenient,
         "Invalid JSON at 12: Expected string or non-null literal"},
        {R"({"tarvo-profile.person.birthDate":9223372036854775808})", In::Lenient, "null"},
    });

    // Reads one text and looks at the members, since a round trip through JSON would not show
    // which member a key ends up in.
    const auto info = record::read<UserInfoResponseLocal>(
        R"({"username":"ana","phone_number":"+5255","tarvo-profile.person.birthDate":0,)"
        R"("tarvo-profile.person.genderId":"H","tarvo-profile.person.gender":"Hombre",)"
        R"("instabug":"true","creationDate":null})",
        record::Mode::Lenient);
    EXPECT_EQ(info.username, "ana");
    // phone_number fills msisdn.
    EXPECT_EQ(info.msisdn, "+5255");
    // A date of 0 counts as present, so a check for absence must not test for zero.
    EXPECT_EQ(info.birthDate, 0);
    // The key ending in genderId fills genderKey, and the one ending in gender fills gendervalue;
    // H and Hombre tell the two apart.
    EXPECT_EQ(info.genderKey, "H");
    EXPECT_EQ(info.gendervalue, "Hombre");
    EXPECT_EQ(info.instabug, "true");
    // An explicit null and a key left out, as for name below, both leave the member empty.
    EXPECT_FALSE(info.creationDate);
    EXPECT_FALSE(info.name);
    testing::expectObjectText(info, "UserInfoResponseLocal");
}

// The phone number and the name in the first row are skipped and do not return in the written
// text. The username is the one thing this type needs, so its absence and a null are both errors,
// each with its own message.
TEST(UserInfoGetSivlanId, UsernameIsTheIdentityId) {
    expectReads<UserInfoGetSivlanId>({
        {R"({"username":"ana","phone_number":"+5255","tarvo-profile.person.name":"Ana"})",
         In::Lenient, R"({"username":"ana"})"},
        {"{}", In::Lenient, "Field 'username' is required, but it was missing"},
        {R"({"username":null})", In::Lenient,
         "Invalid JSON at 12: Expected string or non-null literal"},
    });
    // The value is read from username into the member sivlanId, and it is written back under
    // username.
    EXPECT_EQ(record::read<UserInfoGetSivlanId>(R"({"username":"ana"})").sivlanId, "ana");
}

}  // namespace
}  // namespace tarvo::login
