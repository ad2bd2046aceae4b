#include "platform/LogMask.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/Log.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::platform {
namespace {

TEST(PrintLine, ALongLineShowsABoundedPrefixAndItsFullLength) {
    headless::ScopedLogCapture log;
    printLine(std::string(kMaxLineBytes, 'a'));
    // "é" is two bytes: the cut never splits it.
    printLine(std::string(kMaxLineBytes - 1, 'b') + "\xC3\xA9" + std::string(100u << 20, 'c'));
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMaxLineBytes, 'a'));
    EXPECT_EQ(lines[1], std::string(kMaxLineBytes - 1, 'b') + "... (" +
                            std::to_string(kMaxLineBytes + 1 + (100u << 20)) + " bytes)");
}

TEST(LogMask, BodiesShowTheirSecretsOnlyAsLengths) {
    const struct {
        const char* body;
        const char* shown;
    } cases[] = {
        {R"({"username":"ana","password":"Pw1"})",
         R"({"username":"ana","password":"<secret, 3 bytes>"})"},
        // At any depth, whatever the case, and as the last part of a dotted name.
        {R"([{"req":{"Password":"x","n":1}},{"p.identifiers.CURP":"C1"}])",
         R"([{"req":{"Password":"<secret, 1 bytes>","n":1}},{"p.identifiers.CURP":"<secret, 2 bytes>"}])"},
        {R"({"access_token":{"a":"b"},"nip":1234})",
         R"({"access_token":{"a":"<secret, 1 bytes>"},"nip":"<secret, 4 bytes>"})"},
        {"503 Service Temporarily Unavailable", "<35 bytes>"},
        {R"({"password":"Pw1")", "<17 bytes>"},
        {"", "<0 bytes>"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::maskedBody(c.body), c.shown) << c.body;
}

TEST(LogMask, ProfileLinesMaskIdentityNumbersNamesAndBirthDate) {
    EXPECT_EQ(LogMask::maskedProfile(
                  R"({"username":"ana","name":"Ana","mothersName":"B","fathersName":"C",)"
                  R"("CURP":"C1","birthDate":632361600000,"genderKey":"M"})"),
              R"({"username":"ana","name":"<secret, 3 bytes>","mothersName":"<secret, 1 bytes>",)"
              R"("fathersName":"<secret, 1 bytes>","CURP":"<secret, 2 bytes>",)"
              R"("birthDate":"<secret, 12 bytes>","genderKey":"M"})");
}

TEST(LogMask, BootInformationMasksTheTokenResourceAndIdentityFields) {
    EXPECT_EQ(LogMask::maskedBootInformation(
                  R"({"infoResource":{"getToken":"t.k.n","getCards":"[1]"},)"
                  R"("profileInformation":{"tarvo-profile.identifiers.CURP":"C1","RFC":"R","name":"Ana"}})"),
              R"({"infoResource":{"getToken":"<secret, 5 bytes>","getCards":"[1]"},)"
              R"("profileInformation":{"tarvo-profile.identifiers.CURP":"<secret, 2 bytes>",)"
              R"("RFC":"<secret, 1 bytes>","name":"Ana"}})");
    EXPECT_EQ(LogMask::maskedBootInformation(""), "");
}

}  // namespace
}  // namespace tarvo::platform
