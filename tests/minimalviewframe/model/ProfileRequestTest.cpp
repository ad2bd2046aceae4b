/*
 * Pins how a CreateProfileRequest is written as JSON, read back, compared and printed. One partly
 * filled profile feeds the tests, next to a default-constructed record whose fields are all unset.
 * Expected texts are compared whole, so a renamed key, a changed key order or a dropped null fails
 * here. Reading goes through the shared case table, where the strict and lenient modes part ways
 * over unknown keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "RecordChecks.hpp"
#include "minimalviewframe/model/CreateProfileRequest.hpp"

namespace tarvo::minimalviewframe {
namespace {

using testing::expectReads;
using testing::expectValueSemantics;
using testing::In;

// Unset fields are written as explicit nulls, so even a default record yields all 33 keys. The
// same text is the expected result of a lenient read that finds no key it knows.
constexpr const char* kEmptyProfile =
    R"({"username":null,"mothersName":null,"name":null,"secondName":null,"fathersName":null,)"
    R"("genderKey":null,"gendervalue":null,"RFC":null,"CURP":null,"INE":null,"street":null,)"
    R"("externalNumber":null,"internalNumber":null,"neighborhoodId":null,"neighborhood":null,)"
    R"("cityId":null,"city":null,"postalCode":null,"stateId":null,"state":null,"country":null,)"
    R"("birthDate":null,"birthPlaceId":null,"birthPlace":null,"terms":null,"email":null,)"
    R"("msisdn":null,"device":null,"sivlanId":null,"alias":null,"profileImage":null,)"
    R"("question":null,"answer":null})";

// Sets fields of different kinds and leaves the rest unset, so one record covers text, number,
// Boolean and null output.
CreateProfileRequest someProfile() {
    CreateProfileRequest p;
    p.username = "ana";
    p.rfc = "GOMA800101XYZ";
    p.curp = "GOMA800101MDFRRN09";
    p.ine = "IDMEX123";
    p.postalCode = "01000";
    // Too large for 32 bits, so a narrower field type would change the written number.
    p.birthDate = 315532800000;
    p.terms = false;
    p.answer = "azul";
    return p;
}

TEST(CreateProfileRequest, WritesAllThirtyThreeKeysInOrder) {
    EXPECT_EQ(record::write(CreateProfileRequest{}), kEmptyProfile);
    // The identifiers go under upper-case keys; the birth date is a number and a false
    // `terms` is written, not left out.
    EXPECT_EQ(record::write(someProfile()),
              R"({"username":"ana","mothersName":null,"name":null,"secondName":null,)"
              R"("fathersName":null,"genderKey":null,"gendervalue":null,"RFC":"GOMA800101XYZ",)"
              R"("CURP":"GOMA800101MDFRRN09","INE":"IDMEX123","street":null,)"
              R"("externalNumber":null,"internalNumber":null,"neighborhoodId":null,)"
              R"("neighborhood":null,"cityId":null,"city":null,"postalCode":"01000",)"
              R"("stateId":null,"state":null,"country":null,"birthDate":315532800000,)"
              R"("birthPlaceId":null,"birthPlace":null,"terms":false,"email":null,)"
              R"("msisdn":null,"device":null,"sivlanId":null,"alias":null,"profileImage":null,)"
              R"("question":null,"answer":"azul"})");
}

TEST(CreateProfileRequest, ReadsItsOwnKeysAndRoundTrips) {
    const std::string written = record::write(someProfile());
    EXPECT_EQ(record::write(record::read<CreateProfileRequest>(written)), written);

    CreateProfileRequest ineOnly;
    ineOnly.ine = "X";
    // Keys are case-sensitive: "ine" is unknown, which strict reading reports at offset 10, just
    // past the value "X", while lenient reading skips it and leaves every field null. The outcome
    // "null" for a birthDate of 1.5 is that of a failed read, since a record would show all its
    // keys.
    expectReads<CreateProfileRequest>({
        {R"({"INE":"X"})", In::Both, record::write(ineOnly)},
        {R"({"ine":"X"})", In::Strict, "Invalid JSON at 10: Encountered an unknown key ine"},
        {R"({"ine":"X"})", In::Lenient, kEmptyProfile},
        {R"({"terms":"maybe"})", In::Strict, "maybe does not represent a Boolean"},
        {R"({"birthDate":"1.5"})", In::Both, "null"},
    });
}

TEST(CreateProfileRequest, ValueSemanticsOverAllFields) {
    CreateProfileRequest withSivlanId = someProfile();
    withSivlanId.sivlanId = "s-1";
    expectValueSemantics(someProfile(), someProfile(), withSivlanId);
    // The profile has terms set to false, so clearing it must make the records differ: unset is
    // not the same as false.
    CreateProfileRequest unsetTerms = someProfile();
    unsetTerms.terms.reset();
    EXPECT_NE(someProfile(), unsetTerms);

    const std::string text = someProfile().toString();
    EXPECT_TRUE(text.starts_with("CreateProfileRequest(username=ana, mothersName=null, ")) << text;
    // The text form uses the field names in lower case, unlike the upper-case JSON keys RFC, CURP
    // and INE.
    EXPECT_NE(text.find(", rfc=GOMA800101XYZ, curp=GOMA800101MDFRRN09, ine=IDMEX123, "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(", birthDate=315532800000, "), std::string::npos) << text;
    EXPECT_NE(text.find(", terms=false, "), std::string::npos) << text;
    EXPECT_TRUE(
        text.ends_with(", device=null, sivlanId=null, alias=null, profileImage=null, "
                       "question=null, answer=azul)"))
        << text;
}

}  // namespace
}  // namespace tarvo::minimalviewframe
