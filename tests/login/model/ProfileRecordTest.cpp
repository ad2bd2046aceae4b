/*
 * Pins the large profile record, read in Lenient mode, against one reference text that holds every
 * key with its default value. Most rows give a single key and expect that reference with just the
 * matching value changed, so a key that lands in the wrong member, or disturbs another, shows up
 * at once. The remaining rows expect an error message or the text null. A last test changes a
 * member after reading and checks that everything else survives the next write.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "RecordCases.hpp"
#include "login/model/ProfileDataChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// The order here is the order in which the record is written, so it must follow the record's own
// order. instabug is the one key with a default other than null: the quoted text "false", not a
// boolean.
constexpr std::string_view kEmptyProfile =
    R"({"username":null,"mothersName":null,"name":null,"secondName":null,"fathersName":null,)"
    R"("genderKey":null,"gendervalue":null,"RFC":null,"CURP":null,"INE":null,"street":null,)"
    R"("externalNumber":null,"internalNumber":null,"neighborhoodId":null,"neighborhood":null,)"
    R"("cityId":null,"city":null,"postalCode":null,"stateId":null,"state":null,"country":null,)"
    R"("birthDate":null,"birthPlaceId":null,"birthPlace":null,"terms":null,"email":null,)"
    R"("msisdn":null,"device":null,"sivlanId":null,"alias":null,"profileImage":null,)"
    R"("question":null,"answer":null,"creationDate":null,"instabug":"false"})";

// A device with just deviceId, model and type given; the other keys are still written, as null.
constexpr std::string_view kProfileBareDevice =
    R"({"deviceId":"d","model":"m","type":"t","appId":null,"evidenceId":null,)"
    R"("externalId":null,"latitude":null,"longitude":null,"msisdn":null})";

// The empty profile's text with some members' values replaced (values without commas).
std::string emptyWith(
    std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
    std::string text(kEmptyProfile);
    for (const auto& [member, value] : members) {
        // The quotes and the colon are part of the search text, so name does not match inside
        // mothersName, and state does not match stateId.
        const std::string key = "\"" + std::string(member) + "\":";
        // The member must occur in kEmptyProfile, since the result of find is used unchecked. For
        // username the key text starts at 1 and is 11 characters long, so the value starts at 12.
        const auto at = text.find(key) + key.size();
        // A comma ends most values, but instabug comes last and ends at the closing brace. For
        // username the comma is at 16, so the four characters of null are replaced.
        const auto end = text.find_first_of(",}", at);
        text.replace(at, end - at, value);
    }
    return text;
}

TEST(ProfileDataChild, DefaultAndFullRecordsInTableOrder) {
    EXPECT_EQ(record::write(ProfileDataChild()), kEmptyProfile);

    // Every top-level key is filled, in written order, so the record must come back as the
    // identical text. Both dates exceed the 32-bit range and would not survive a narrower type.
    const std::string full =
        R"({"username":"ana","mothersName":"Lopez","name":"Ana","secondName":"Maria",)"
        R"("fathersName":"Perez","genderKey":"M","gendervalue":"Mujer","RFC":"PELA900101AB1",)"
        R"("CURP":"PELA900101MDFRPN09","INE":"1234567890","street":"Reforma",)"
        R"("externalNumber":"10","internalNumber":"2B","neighborhoodId":"n1",)"
        R"("neighborhood":"Centro","cityId":"c1","city":"CDMX","postalCode":"06000",)"
        R"("stateId":"s1","state":"CDMX","country":"MX","birthDate":631152000000,)"
        R"("birthPlaceId":"b1","birthPlace":"CDMX","terms":true,"email":"ana@example.mx",)"
        R"("msisdn":"5512345678","device":{"deviceId":"d","model":"m","type":"t","appId":null,)"
        R"("evidenceId":null,"externalId":null,"latitude":"19.4","longitude":null,)"
        R"("msisdn":null},"sivlanId":"s-1","alias":"ana","profileImage":"iVBORw0KGgo=",)"
        R"("question":"q","answer":"a","creationDate":1700000000000,"instabug":"true"})";
    expectReads<ProfileDataChild>({{full, In::Lenient, full}});
}

// Absent and null differ for instabug: without the key it is "false", with an explicit null it
// stays null. A repeated key keeps its last value, so two names a and b give b.
TEST(ProfileDataChild, LenientReadingRules) {
    // terms is forgiving: true in any of the tried spellings is true, while 1 and "yes" become
    // false without an error. Dates accept quoted whole numbers, but 1.5 or "soon" gives the
    // outcome null for the entire read. Unknown keys are skipped inside the device too, yet a
    // device without its model fails the whole profile. In the device row, the offset of 9 steps
    // over the quoted key and its colon, and 4 is the length of null.
    expectReads<ProfileDataChild>({
        {"{}", In::Lenient, kEmptyProfile},
        {R"({"instabug":null})", In::Lenient, emptyWith({{"instabug", "null"}})},
        // Only the upper-case keys fill rfc, curp and ine.
        {R"({"rfc":"r","curp":"c","ine":"i"})", In::Lenient, kEmptyProfile},
        {R"({"RFC":"r"})", In::Lenient, emptyWith({{"RFC", "\"r\""}})},
        {R"({"name":"a","name":"b"})", In::Lenient, emptyWith({{"name", "\"b\""}})},
        {R"({"terms":true})", In::Lenient, emptyWith({{"terms", "true"}})},
        {R"({"terms":"TRUE"})", In::Lenient, emptyWith({{"terms", "true"}})},
        {R"({"terms":"True"})", In::Lenient, emptyWith({{"terms", "true"}})},
        {R"({"terms":1})", In::Lenient, emptyWith({{"terms", "false"}})},
        {R"({"terms":"yes"})", In::Lenient, emptyWith({{"terms", "false"}})},
        {R"({"terms":null})", In::Lenient, kEmptyProfile},
        {R"({"birthDate":"631152000000"})", In::Lenient,
         emptyWith({{"birthDate", "631152000000"}})},
        {R"({"birthDate":1.5})", In::Lenient, "null"},
        {R"({"creationDate":"soon"})", In::Lenient, "null"},
        {R"({"alias":123,"email":false})", In::Lenient,
         emptyWith({{"alias", "\"123\""}, {"email", "\"false\""}})},
        {R"({"alias":{"a":1}})", In::Lenient,
         "Invalid JSON at 9: Expected string or non-null literal"},
        {R"({"device":null})", In::Lenient, kEmptyProfile},
        {R"({"device":{"deviceId":"d","model":"m","type":"t","os":"17"}})", In::Lenient,
         std::string(kEmptyProfile).replace(std::string(kEmptyProfile).find("\"device\":null") + 9, 4,
                                     kProfileBareDevice)},
        {R"({"device":{"deviceId":"d","type":"t"}})", In::Lenient,
         "Field 'model' is required, but it was missing"},
        {R"({"idApp":"x","nested":{"a":[1,{"b":null}]}})", In::Lenient, kEmptyProfile},
        {"[]", In::Lenient, "Invalid JSON at 0: Expected '{, kind: CLASS'"},
    });
}

TEST(ProfileDataChild, SetterKeepsEveryOtherValue) {
    // The input mixes an explicit null, a zero date and many absent keys, three states that must
    // stay apart.
    auto profile = record::read<ProfileDataChild>(
        R"({"username":"ana","instabug":null,"birthDate":0})", record::Mode::Lenient);
    profile.profileImage = "iVBORw0KGgo=";
    // The zero date is written as 0 and not as null, and instabug does not fall back to "false"
    // when the record is written again.
    EXPECT_EQ(record::write(profile), emptyWith({{"username", "\"ana\""},
                                                 {"birthDate", "0"},
                                                 {"profileImage", "\"iVBORw0KGgo=\""},
                                                 {"instabug", "null"}}));
    testing::expectObjectText(profile, "ProfileDataChild");
}

}  // namespace
}  // namespace tarvo::login
