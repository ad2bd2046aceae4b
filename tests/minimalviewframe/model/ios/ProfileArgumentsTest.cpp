/*
 * Checks how profile arguments are read from JSON into IOSCreateProfile, where each key is
 * optional. Each case runs a text through readProfile, which gives the record's text form or the
 * failure's message, and compares that with a literal message or with the form built by
 * profileText. That helper spells out the full list of 31 fields, so a case names only the ones it
 * sets. A second test covers equality and the hash, where absent values still count by position.
 */
#include <gtest/gtest.h>

#include <string>

#include "../RecordChecks.hpp"
#include "minimalviewframe/model/ios/IOSCreateProfile.hpp"

namespace tarvo::minimalviewframe {
namespace {

using testing::expectValueSemantics;

// The record read from a text, as its text form, or the failure's message.
std::string readProfile(std::string_view args) {
    // Record and error share one string result, so a single table can hold both kinds of case.
    // Only foundation::Failure is turned into text; another exception type would escape and fail
    // the test.
    try {
        return record::read<IOSCreateProfile>(args).toString();
    } catch (const foundation::Failure& failure) {
        return failure.messageOrNull();
    }
}

// The text form of a profile whose fields are all absent but the ones named (`pairs` in key
// order, as the text form shows them).
std::string profileText(
    std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    // The order must match the record's text form, since the expected string is built by walking
    // this list. A field added to the record has to be added here at the same place, or each case
    // that expects a profile fails.
    static constexpr std::string_view kKeys[] = {"username",       "mothersName",
                                                 "name",           "secondName",
                                                 "fathersName",    "genderKey",
                                                 "gendervalue",    "rfc",
                                                 "curp",           "ine",
                                                 "street",         "externalNumber",
                                                 "internalNumber", "neighborhoodId",
                                                 "neighborhood",   "cityId",
                                                 "city",           "postalCode",
                                                 "stateId",        "state",
                                                 "country",        "birthDate",
                                                 "birthPlaceId",   "birthPlace",
                                                 "terms",          "email",
                                                 "msisdn",         "alias",
                                                 "profileImage",   "question",
                                                 "answer"};
    std::string text = "IOSCreateProfile(";
    // The order of the output comes from kKeys, not from pairs. For {{"rfc", "r"}} the result runs
    // ...gendervalue=null, rfc=r, curp=null... with null for the rest.
    for (std::string_view key : kKeys) {
        // The opening parenthesis is the last character only before the first key, so that key
        // gets no comma; this relies on no value ending in a parenthesis.
        if (text.back() != '(') text += ", ";
        std::string_view value = "null";
        // A name that is not in kKeys matches nothing and is silently left out, so a misspelled
        // pair shows up as a null in the expected text.
        for (const auto& [k, v] : pairs) {
            if (k == key) value = v;
        }
        text += std::string(key) + "=" + std::string(value);
    }
    return text + ")";
}

TEST(IOSCreateProfile, ReadsEveryKeyAsOptional) {
    // An empty terms is quoted back as nothing, which is why its message starts with a blank. The
    // offset for device is 11 because its value opens with a brace at 10 and the error falls just
    // past that first token. In "{} x" the blank after the object is skipped, so reading stops at
    // 3, on the x.
    const struct {
        std::string_view args;
        std::string outcome;
    } cases[] = {
        {"{}", profileText({})},
        // Null and a missing key are alike; a quoted null is the text.
        {R"({"username":null,"name":"null"})", profileText({{"name", "null"}})},
        // Bare numbers and words keep their characters, leading zeros included.
        {R"({"birthDate":315532800000,"postalCode":01000,"city":CDMX})",
         profileText({{"city", "CDMX"}, {"postalCode", "01000"}, {"birthDate", "315532800000"}})},
        {R"({"birthDate":"315532800000"})", profileText({{"birthDate", "315532800000"}})},
        // terms: true or false in any letter case, quoted or bare.
        {R"({"terms":TRUE})", profileText({{"terms", "true"}})},
        {R"({"terms":"False"})", profileText({{"terms", "false"}})},
        {R"({"terms":1})", "1 does not represent a Boolean"},
        {R"({"terms":""})", " does not represent a Boolean"},
        {R"({"terms":"yes"})", "yes does not represent a Boolean"},
        {R"({"terms":[true]})", "Invalid JSON at 9: Expected string or non-null literal"},
        {R"({"email":"a@b","email":"c@d"})", profileText({{"email", "c@d"}})},
        {R"({"alias":{"a":1}})", "Invalid JSON at 9: Expected string or non-null literal"},
        // The bus request's spellings are not the page's.
        {R"({"RFC":"X"})", "Invalid JSON at 10: Encountered an unknown key RFC"},
        {R"({"INE":"X"})", "Invalid JSON at 10: Encountered an unknown key INE"},
        {R"({"sivlanId":"s"})", "Invalid JSON at 15: Encountered an unknown key sivlanId"},
        {R"({"device":{"deviceId":"d"}})", "Invalid JSON at 11: Encountered an unknown key device"},
        {R"({"genderValue":"F"})", "Invalid JSON at 18: Encountered an unknown key genderValue"},
        {R"({"rfc":"r","curp":"c","ine":"i"})",
         profileText({{"rfc", "r"}, {"curp", "c"}, {"ine", "i"}})},
        {R"({} x)", "Reader has not consumed the whole input: stopped at offset 3 of 4"},
        {R"("{}")", "Invalid JSON at 0: Expected '{, kind: CLASS'"},
    };
    // The arguments are streamed into the failure output, because the table has no case names to
    // tell a failing row by.
    for (const auto& c : cases) EXPECT_EQ(readProfile(c.args), c.outcome) << c.args;
}

TEST(IOSCreateProfile, ValueSemanticsInKeyOrder) {
    const auto read = [](std::string_view args) { return record::read<IOSCreateProfile>(args); };
    // The equal pair differs only in key order. The third record leaves terms out, so it differs
    // from the first in that one field.
    expectValueSemantics(read(R"({"username":"ana","terms":false})"),
                         read(R"({"terms":false,"username":"ana"})"),
                         read(R"({"username":"ana"})"));
    // Absent terms differs from false.
    EXPECT_NE(read(R"({"terms":false})"), read("{}"));
    // username is the first field, so its hash starts the chain, and each zero after it stands for
    // one absent field and multiplies the result by 31. The number of zeros therefore matters: a
    // field added to the record needs one more entry here.
    EXPECT_EQ(read(R"({"username":"ana"})").hashCode(),
              testing::combinedHash({testing::textHash("ana"),
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0}));
}

}  // namespace
}  // namespace tarvo::minimalviewframe
