// The profile photo picker over the library's own identity topics, with the identity backend on
// the loopback mock: a pick reaches the backend as the whole profile with the new photo, and
// the page hears "imageUpdated" only after the store; failures answer nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "PickerWorld.hpp"
#include "login/configuration/IdentityScene.hpp"
#include "login/configuration/LoginBusFixture.hpp"
#include "toolscreens/GalleryAndCameraController.hpp"
#include "toolscreens/ToolScreenAnswer.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::toolscreens {
namespace {

using login::testing::kFuture;
using login::testing::tokenAnswer;
using mockbackend::Answer;
using World = testing::PickerWorld<GalleryAndCameraController>;

constexpr char kSignIn[] = R"({"username":"ana","password":"Pw-secret-1"})";
constexpr char kUserInfo[] =
    R"({"username":"sid-ana","tarvo-profile.identifiers.CURP":"CURP-XEXX010101"})";

class PhotoPickerLoginTest : public login::testing::LoginBusFixture {
  protected:
    // The token answer is scripted before the login is asked for, because the mock backend answers
    // from its script. The recorded requests are cleared last, so what a test reads from paths()
    // or requests() begins after the sign-in. The ASSERT returns from this helper only; the
    // calling test goes on.
    void signIn() {
        login::LoginFactory::shared().initLoginServiceFactory();
        backend.script("POST", "/dev/tarvoID/oauth2/token",
                       Answer::json(200, tokenAnswer("ana", kFuture)));
        ASSERT_TRUE(ask("login", kSignIn).isSuccess());
        backend.clearRequests();
    }

    // Opens the picker, picks a 3000 x 4000 photo and lets the requests run out.
    World& pick(World& world) {
        world.open();
        world.screen->galleryButton()->tap();
        EXPECT_TRUE(world.picker->choose(World::photo(3000, 4000)));
        // Checked before settle() runs the requests out: the screen closes on the choice itself
        // and does not wait for the backend. The answer is checked by the callers, after the
        // requests have ended.
        EXPECT_FALSE(world.shown());
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
        return world;
    }

    std::vector<std::string> paths() const {
        std::vector<std::string> sent;
        // One line per request in the order sent. The question mark is added only when there is a
        // query, so the read gives a path ending in "userinfo?type=complete" and the store plain
        // "POST /dev/profile".
        for (const auto& r : backend.requests())
            sent.push_back(r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query));
        return sent;
    }
};

TEST_F(PhotoPickerLoginTest, APickStoresTheProfileAtTheBackendAndThenAnswers) {
    run([&] {
        signIn();
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo", Answer::json(200, kUserInfo));
        backend.script("POST", "/dev/profile", Answer::json(200, R"({"username":"sid-ana"})"));
        World world;
        pick(world);
        // The read has to come first, since the store sends back the profile it returned. This
        // order is also what makes requests()[1] below the store.
        EXPECT_EQ(paths(), (std::vector<std::string>{
                               "GET /dev/tarvoID/oauth2/userinfo?type=complete",
                               "POST /dev/profile"}));
        const auto stored = nlohmann::ordered_json::parse(backend.requests()[1].body);
        // The scripted userinfo holds two fields, yet the body has 35: the store sends a full
        // profile, not just the changed photo. CURP is read under its long dotted key and sent
        // under the short one.
        EXPECT_EQ(stored.size(), 35u);
        EXPECT_EQ(stored["username"], "sid-ana");
        EXPECT_EQ(stored["CURP"], "CURP-XEXX010101");
        EXPECT_EQ(stored["instabug"], "false");
        const std::string photo = stored["profileImage"];
        const auto jpeg = world.env->imageCodec->decode(viewframe::decodeBase64(photo));
        ASSERT_TRUE(jpeg.has_value());
        // 3000 x 4000 divided by 20 on both sides, so the 3:4 shape is kept.
        EXPECT_EQ(jpeg->pixelWidth, 150);
        EXPECT_EQ(jpeg->pixelHeight, 200);
        ASSERT_NE(world.answer.value(), nullptr);
        EXPECT_EQ(*world.answer.value(), answerRecord("imageUpdated"));
        // A prefix of 32 characters is searched for, so a log line with a shortened copy of the
        // photo is caught as well as one with all of it.
        for (const auto& line : world.log->lines()) {
            EXPECT_EQ(line.find(photo.substr(0, 32)), std::string::npos) << line;
        }
    });
}

TEST_F(PhotoPickerLoginTest, AFailingReadOrStoreAnswersNothing) {
    run([&] {
        signIn();
        // The store fails at the backend.
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo", Answer::json(200, kUserInfo));
        backend.script("POST", "/dev/profile", Answer::json(500, R"({"description":"down"})"));
        World storing;
        pick(storing);
        EXPECT_EQ(paths().back(), "POST /dev/profile");
        EXPECT_FALSE(storing.answer.isSettled());

        // The read fails: nothing is stored.
        setState("ana_UserInfoComplete", "");
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo", Answer::json(500, "{}"));
        // Drops the first pick's requests, so the exact list below can show that no POST follows
        // the failed read.
        backend.clearRequests();
        World reading;
        pick(reading);
        EXPECT_EQ(paths(), std::vector<std::string>{"GET /dev/tarvoID/oauth2/userinfo?type=complete"});
        EXPECT_FALSE(reading.answer.isSettled());
    });
}

}  // namespace
}  // namespace tarvo::toolscreens
