/*
 * Pins the JSON form of the metadata and NIP records: which input is accepted, what is written
 * back, and the exact error text for refused input. Each row given to expectReads pairs an input
 * and a reading mode with one expected outcome, either the record's rewritten JSON or the failure
 * message. Strict rows refuse an unknown key, while Lenient rows skip it, nested values included.
 * Separate record::write checks hold objects built in code to the same key names.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/MetadataDataChild.hpp"
#include "login/model/MetadataDataResponseChild.hpp"
#include "login/model/MetadataQueryDataChild.hpp"
#include "login/model/NIPDataChild.hpp"
#include "login/model/NIPDataResponseChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

// The position in an unknown-key error lies just past that key's value: in the scope row, 34 is
// the closing brace, not the start of the key.
TEST(MetadataDataChild, KeyAndValueRequired) {
    expectReads<MetadataDataChild>({
        {R"({"key":"isMercova","value":"true"})", In::Strict,
         R"({"username":null,"key":"isMercova","value":"true"})"},
        {R"({"key":"k","value":"v","scope":"x"})", In::Strict,
         "Invalid JSON at 34: Encountered an unknown key scope"},
        {R"({"key":"k"})", In::Strict, "Field 'value' is required, but it was missing"},
        {R"({"value":"v"})", In::Strict, "Field 'key' is required, but it was missing"},
    });
    EXPECT_EQ(record::write(MetadataDataChild("s-1", "s-1isMercova", "true")),
              R"({"username":"s-1","key":"s-1isMercova","value":"true"})");
}

// idSivlan and sivlanId are separate keys with their own values, i and s in the full text, so
// giving one does not satisfy the other.
TEST(MetadataDataResponseChild, SevenRequiredKeys) {
    // The keys already stand in written order, so the same text serves as input and as expected
    // output.
    constexpr std::string_view full =
        R"({"key":"k","value":"v","isActive":true,"transactionId":"t","idSivlan":"i",)"
        R"("sivlanId":"s","id":"1"})";
    expectReads<MetadataDataResponseChild>({
        {full, In::Strict, full},
        {R"({"key":"k","value":"v","active":true})", In::Strict,
         "Invalid JSON at 36: Encountered an unknown key active"},
        {R"({"key":"k","value":"v","transactionId":"t","idSivlan":"i","sivlanId":"s","id":"1"})",
         In::Strict, "Field 'isActive' is required, but it was missing"},
        {R"({"key":"k","value":"v","isActive":true,"transactionId":"t","sivlanId":"s","id":"1"})",
         In::Strict, "Field 'idSivlan' is required, but it was missing"},
    });
    EXPECT_EQ(record::read<MetadataDataResponseChild>(full).value, "v");
}

// An absent key and an explicit null give the same record, and both are written out as null.
TEST(MetadataQueryDataChild, BothOptional) {
    expectReads<MetadataQueryDataChild>({
        {"{}", In::Strict, R"({"sivlanId":null,"key":null})"},
        {R"({"key":null})", In::Strict, R"({"sivlanId":null,"key":null})"},
        {R"({"key":"isMercova"})", In::Strict, R"({"sivlanId":null,"key":"isMercova"})"},
        {R"({"key":"k","value":"v"})", In::Strict,
         "Invalid JSON at 22: Encountered an unknown key value"},
    });
}

// Key names are matched by case: userName in the input is skipped as unknown and leaves the
// username null. An unquoted 1234 is taken as the text "1234".
TEST(NIPDataChild, LenientParametersAndUsernameKey) {
    expectReads<NIPDataChild>({
        {R"({"value":"1234","pin":"x","n":{"a":[1]}})", In::Lenient,
         R"({"username":null,"value":"1234"})"},
        {R"({"username":"ana","value":1234})", In::Lenient, R"({"username":"ana","value":"1234"})"},
        {R"({"userName":"ana","value":"1"})", In::Lenient, R"({"username":null,"value":"1"})"},
        {R"({"username":"ana"})", In::Both, "Field 'value' is required, but it was missing"},
        {R"({"value":"1","pin":"x"})", In::Strict,
         "Invalid JSON at 22: Encountered an unknown key pin"},
    });
    NIPDataChild nip(std::nullopt, "1234");
    // The member is called userName, but its JSON key is username.
    nip.userName = "s-1";
    EXPECT_EQ(record::write(nip), R"({"username":"s-1","value":"1234"})");
}

TEST(NIPDataResponseChild, WrittenAnswerReadsBack) {
    const NIPDataResponseChild ok("OK", "NIP guardado correctamente");
    const std::string json = record::write(ok);
    EXPECT_EQ(json, R"({"status":"OK","message":"NIP guardado correctamente","data":null})");
    const auto back = record::read<NIPDataResponseChild>(json, record::Mode::Strict);
    EXPECT_EQ(back.status, "OK");
    EXPECT_EQ(back.message, "NIP guardado correctamente");
    EXPECT_FALSE(back.data);
    // Status, message and data all agree, yet the objects must compare unequal, so code that needs
    // to compare answers has to compare their fields.
    EXPECT_NE(back, ok);
    expectReads<NIPDataResponseChild>({
        {R"({"status":"ERROR"})", In::Strict, "Field 'message' is required, but it was missing"},
    });
}

}  // namespace
}  // namespace tarvo::login
