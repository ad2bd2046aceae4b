// The screen operations over the real identity topics: who is signed in decides whether the
// ID-card scan goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "StartedLibrary.hpp"

namespace tarvo::facade::testing {
namespace {

using Text = std::optional<std::string>;

class ScreenOperationsTest : public StartedLibrary {
  protected:
    // The paths the mock was asked for since the last clearRequests().
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& r : backend.requests()) out.push_back(r.path);
        return out;
    }
};

TEST_F(ScreenOperationsTest, ScanAsksWhoIsSignedInAndGoesOnOnlyForAReadableUser) {
    run([&] {
        const auto ocr = std::make_shared<resourcedevice::OCRINEFunctionalityService>();
        const auto asked = spy("getUserInfo");

        // Nobody signed in: the identity side refuses, and the scan says nothing.
        api.scanIFE(ocr);
        settle();
        ASSERT_EQ(asked->size(), 1u);
        const std::string id = asked->back().id();
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_not_of("-0123456789"), std::string::npos) << id;
        EXPECT_EQ(asked->back().headers(), Text(""));
        EXPECT_EQ(asked->back().parameters(), Text(""));
        EXPECT_FALSE(anyLineStartsWith("Error:"));

        // A user without the keys the record needs is a line, not a failure of the host's call.
        signIn();
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo",
                       mockbackend::Answer::json(200, R"({"username":"demo.user"})"));
        log.log().clear();
        api.scanIFE(ocr);
        settle();
        EXPECT_TRUE(anyLineStartsWith("Error:MissingFieldFailure: "))
            << ::testing::PrintToString(lines());

        // Signed in again with a readable user: only the identity service is asked.
        bus::Bus::bus().publishAsync("logout", bus::RequestMessage("out", "", ""));
        settle();
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo",
                       mockbackend::Answer::json(
                           200, R"({"sub":"s-1","phone_number":"+525500000000","username":"ana"})"));
        signIn();
        backend.clearRequests();
        api.scanIFE(ocr);
        settle();
        EXPECT_EQ(asked->size(), 3u);
        EXPECT_EQ(paths(), std::vector<std::string>{"/dev/tarvoID/oauth2/userinfo"});
        EXPECT_FALSE(anyLineStartsWith("Error:"));
    });
}

}  // namespace
}  // namespace tarvo::facade::testing
