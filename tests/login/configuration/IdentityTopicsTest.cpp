/*
 * Drives the identity topics end to end over the bus and judges each by its answer text, the HTTP
 * requests sent, the stored state and the log lines. A test body runs inside run, calls start
 * first because that registers the topics, scripts the mock backend before the request that needs
 * it, and then publishes with ask. signIn leaves a stored token and an empty request list, so
 * later checks see only the traffic of the topic under test. The log is shared by the whole test
 * and is searched for secrets once the body has ended.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "IdentityScene.hpp"
#include "LoginBusFixture.hpp"
#include "login/HiddenValue.hpp"

namespace tarvo::login::testing {
namespace {

using mockbackend::Answer;

// The password has 11 characters, above the minimum of six, and is one of the kSecrets texts, so a
// log line that shows it fails the test in TearDown.
constexpr char kSignIn[] = R"({"username":"ana","password":"Pw-secret-1"})";

class IdentityTopicsTest : public LoginBusFixture {
  protected:
    // The identity topics registered next to the catalogue, the backend answering sign-ins
    // with a token of "ana" that has not expired.
    void start() {
        // Registration writes its own log lines and stores a first state, so it has to run before
        // the log is cleared below; otherwise tests that read lines by index would hit the
        // start-up lines.
        LoginFactory::shared().initLoginServiceFactory();
        // This is only the default answer: scripting the same method and path again replaces it,
        // even when it was never used.
        backend.script("POST", "/dev/tarvoID/oauth2/token",
                       Answer::json(200, tokenAnswer("ana", kFuture)));
        log.log().clear();
    }

    // Signs "ana" in; the stored token expires at `exp`.
    void signIn(std::int64_t exp = kFuture) {
        // Takes the place of the answer scripted by start(), so the caller decides whether the
        // stored token is still valid (kFuture) or already expired (kPast).
        backend.script("POST", "/dev/tarvoID/oauth2/token",
                       Answer::json(200, tokenAnswer("ana", exp)));
        // ASSERT needs a function that returns void. When it fails it leaves signIn before the
        // requests are cleared, while the calling test goes on.
        ASSERT_TRUE(ask("login", kSignIn).isSuccess());
        // Drops the sign-in's own request, so that paths() and request indexes start at zero for
        // the caller.
        backend.clearRequests();
    }

    // Gives each request as method, path and, only when there is one, the query after a question
    // mark, for example "GET /dev/metadata?sivlanId=sid-ana". Bodies and headers are left out and
    // have to be checked through backend.requests().
    std::vector<std::string> paths() const {
        std::vector<std::string> sent;
        for (const auto& r : backend.requests())
            sent.push_back(r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query));
        return sent;
    }

    // Runs after every test, also when an assertion ended the body early. It sees only the lines
    // written since the log was last cleared.
    void TearDown() override { expectNoSecretInLog(); }
};

TEST_F(IdentityTopicsTest, SignInRoadStoresTheTokenThroughTheCatalogueAndAnswersIt) {
    run([&] {
        start();
        // Both user-info states are planted with old text, so the empty reads after the sign-in
        // prove that it blanked them and not that they were never written.
        setState("ana_UserInfo", "old");
        setState("ana_UserInfoComplete", "old");
        const auto answer = ask("login", kSignIn, "page-1");
        EXPECT_EQ(resultOf(answer), tokenAnswer("ana", kFuture));
        EXPECT_EQ(paths(), std::vector<std::string>{"POST /dev/tarvoID/oauth2/token"});
        // The stored text is searched rather than compared, so this check does not depend on what
        // else is kept beside the access token.
        EXPECT_NE(state("tokenActual").find(accessToken("ana", kFuture)), std::string::npos);
        EXPECT_EQ(state("ana_UserInfo"), "");
        EXPECT_EQ(state("ana_UserInfoComplete"), "");
        // The request id and the user name are expected in the log only in the form hidden() gives
        // them.
        EXPECT_TRUE(log->contains("Request id from subscriber to login:" + hidden("page-1")));
        EXPECT_TRUE(log->contains("INFO_COMPLETE " + hidden("ana") + "_UserInfoComplete"));

        // The stored token serves later requests without the backend.
        backend.clearRequests();
        // Parameters made of blanks count as no parameters here; they are not parsed as JSON.
        EXPECT_EQ(resultOf(ask("getToken", "  ")), accessToken("ana", kFuture));
        EXPECT_TRUE(backend.requests().empty());
        // Shows that the expiry was really checked, and that the kFuture token passed, before it
        // was answered.
        EXPECT_TRUE(log->contains("tokenManagementService.isTokenExpired(it):false"));
    });
}

TEST_F(IdentityTopicsTest, SignInAnswersWriteEveryTokenKey) {
    run([&] {
        start();
        // With false as its last argument tokenAnswer carries no refresh token. The topic must
        // then write "refresh_token":null instead of dropping the key, so that a reader always
        // finds the same five keys.
        backend.script("POST", "/dev/tarvoID/oauth2/token",
                       Answer::json(200, tokenAnswer("ana", kFuture, false)));
        EXPECT_EQ(
            resultOf(ask("login", kSignIn)),
            R"({"access_token":")" + accessToken("ana", kFuture) +
                R"(","expires_in":3600,"id_token":"idt","refresh_token":null,"token_type":"Bearer"})");
    });
}

TEST_F(IdentityTopicsTest, SignInFailuresAnswerTheirMessageAndStoreNothing) {
    run([&] {
        start();
        // "Pw-se" has five characters, one below the minimum of six.
        EXPECT_EQ(errorOf(ask("login", R"({"username":"ana","password":"Pw-se"})")),
                  "La longitud del password no puede ser menor que 6 caracteres");
        // A key that login does not know refuses the whole request; createProfile, by contrast,
        // accepts one.
        EXPECT_TRUE(ask("login", R"({"username":"ana","password":"Pw-secret-1","foo":1})").error());
        // Both requests above are refused before anything is sent, so a bad password never
        // travels.
        EXPECT_TRUE(backend.requests().empty());

        // On a 400 the "description" of the backend's body becomes the error message, and its
        // "code" is not shown.
        backend.script(
            "POST", "/dev/tarvoID/oauth2/token",
            Answer::json(400, R"({"code":"x","description":"Incorrect username or password"})"));
        EXPECT_EQ(errorOf(ask("login", kSignIn)), "Incorrect username or password");
        // A state that was never written reads as empty text, so this proves the failed sign-in
        // stored nothing.
        EXPECT_EQ(state("tokenActual"), "");

        // A store that refuses the token: the backend's token is revoked at once.
        backend.script("POST", "/dev/tarvoID/oauth2/token",
                       Answer::json(200, tokenAnswer("ana", kFuture)));
        backend.script("POST", "/dev/tarvoID/oauth2/revoke", Answer::json(200, "{}"));
        // Switched on only now because start() writes a state of its own.
        keychain->setRefuseWrites(true);
        backend.clearRequests();
        EXPECT_EQ(errorOf(ask("login", kSignIn)), "Token can't not be saved");
        // Let the revoke's answer arrive, so its client is released before the mock stops.
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
        // The order matters: the token is first obtained, the store refuses it, and only then is
        // it revoked.
        EXPECT_EQ(paths(), (std::vector<std::string>{"POST /dev/tarvoID/oauth2/token",
                                                     "POST /dev/tarvoID/oauth2/revoke"}));
    });
}

TEST_F(IdentityTopicsTest, ExpiredTokenIsRefreshedStoredAndAnswered) {
    run([&] {
        start();
        // Absent parameters are accepted by getToken, so the error comes from the empty store and
        // not from the request.
        EXPECT_EQ(errorOf(ask("getToken", std::nullopt)), "No existe token");
        // Stores a token that is already expired, together with the refresh token "refresh-1" that
        // the next request needs.
        signIn(kPast);
        // Refreshing uses the same path as signing in. This answer has no refresh token, which is
        // the case where the old one must be carried over.
        backend.script("POST", "/dev/tarvoID/oauth2/token",
                       Answer::json(200, tokenAnswer("ana", kFuture, false)));
        EXPECT_EQ(resultOf(ask("getToken", "")), accessToken("ana", kFuture));
        ASSERT_EQ(backend.requests().size(), 1u);
        // The stored refresh token in the body tells a refresh from a new sign-in, since both go
        // to the same path.
        EXPECT_NE(backend.requests()[0].body.find("refresh-1"), std::string::npos);
        // The refreshed token is the stored one, and keeps the old refresh token.
        EXPECT_NE(state("tokenActual").find(accessToken("ana", kFuture)), std::string::npos);
        EXPECT_NE(state("tokenActual").find("refresh-1"), std::string::npos);
        EXPECT_TRUE(log->contains("tokenManagementService.isTokenExpired(it):true"));

        // Parameters that are given get checked even though a valid token is stored: an empty
        // deviceId is refused instead of being ignored.
        EXPECT_EQ(errorOf(ask("getToken", R"({"deviceId":"","model":"m","type":"t"})")),
                  "El deviceId no puede ir vacío");
    });
}

TEST_F(IdentityTopicsTest, RemoveTokenAnswersWhetherTheStoreBlankedIt) {
    run([&] {
        start();
        signIn();
        keychain->setRefuseWrites(true);
        // A store that refuses the write is reported as "removed":false and not as an error, and
        // the next request shows the token is still served.
        EXPECT_EQ(resultOf(ask("removeToken", "{}")), R"({"removed":false})");
        EXPECT_EQ(resultOf(ask("getToken", "")), accessToken("ana", kFuture));
        keychain->setRefuseWrites(false);
        EXPECT_EQ(resultOf(ask("removeToken", "{}")), R"({"removed":true})");
        EXPECT_EQ(errorOf(ask("getToken", "")), "No existe token");
        // Removing is repeatable: with no token left the answer is still true, and text that is
        // not JSON does no harm because the parameters are not read.
        EXPECT_EQ(resultOf(ask("removeToken", "ignored")), R"({"removed":true})");
    });
}

TEST_F(IdentityTopicsTest, SignOutRevokesAndForgetsTheTokenOnlyWhenTheBackendAgrees) {
    run([&] {
        start();
        signIn();
        setState("ana_UserInfo", "cached");
        // The failed revoke separates the two effects of signing out: the cached user info is
        // blanked whatever the backend says, while the token stays until the revoke succeeds.
        backend.script("POST", "/dev/tarvoID/oauth2/revoke", Answer::json(500, "{}"));
        EXPECT_TRUE(ask("logout", "").error());
        EXPECT_EQ(state("ana_UserInfo"), "");
        EXPECT_NE(state("tokenActual"), "");

        backend.script("POST", "/dev/tarvoID/oauth2/revoke", Answer::json(200, "{}"));
        backend.clearRequests();
        // This second attempt works only because the failed one kept the token, which is needed to
        // authorise the revoke.
        EXPECT_EQ(resultOf(ask("logout", "{}")), R"({"success":true})");
        ASSERT_EQ(paths(), std::vector<std::string>{"POST /dev/tarvoID/oauth2/revoke"});
        // The token being revoked is also the one that authorises the request.
        EXPECT_EQ(backend.requests()[0].header("Authorization"),
                  "Bearer " + accessToken("ana", kFuture));
        EXPECT_EQ(state("tokenActual"), "");
    });
}

TEST_F(IdentityTopicsTest, PasswordChangeAndRecovery) {
    run([&] {
        start();
        // The new password "b" is too short as well, yet the missing token is what gets reported,
        // so the token is looked up before the length is checked.
        EXPECT_EQ(errorOf(ask("changePassword", R"({"previousPassword":"a","newPassword":"b"})")),
                  "No existe token");
        signIn();
        // An empty object is all the backend sends; the topic turns it into "status":"success"
        // itself.
        backend.script("POST", "/dev/changePassword", Answer::json(200, "{ }"));
        EXPECT_EQ(
            resultOf(ask("changePassword",
                         R"({"previousPassword":"Pw-secret-1","newPassword":"Pw-secret-2"})")),
            R"({"status":"success"})");
        // "12345" has five characters and is refused although the user is signed in.
        EXPECT_EQ(errorOf(ask("changePassword",
                              R"({"previousPassword":"Pw-secret-1","newPassword":"12345"})")),
                  "El nuevo password debe tener mas de 6 caractereres");

        backend.script("POST", "/dev/forgotPassword",
                       Answer::json(200, R"({"username":"ana","deliveryMedium":"SMS"})"));
        // The backend sent only two of the five keys. The others are written as null, in the fixed
        // order of the topic's answer.
        EXPECT_EQ(
            resultOf(ask("forgotPassword", R"({"username":"ana"})")),
            R"({"name":null,"deliveryMedium":"SMS","destination":null,"username":"ana","question":null})");
        // The question may be left out, as in the request above, but once present it may not be
        // empty.
        EXPECT_EQ(errorOf(ask("forgotPassword", R"({"username":"ana","question":""})")),
                  "El question no puede ir vacío");

        backend.script("POST", "/dev/confirmForgotPassword", Answer::json(200, "{ }"));
        log.log().clear();
        EXPECT_EQ(
            resultOf(ask(
                "confirmForgotPassword",
                R"({"username":"ana","password":"Pw-secret-2","confirmationCode":"Code-5521"})")),
            R"({"status":"success"})");
        // rfind with position 0 is a "starts with" test. What follows the prefix is left to
        // TearDown, which fails if the password or the code can be read there.
        EXPECT_EQ(log->lines()[1].rfind("s.parameters:", 0), 0u);
        // confirmationCode is required; without it the request fails.
        EXPECT_TRUE(
            ask("confirmForgotPassword", R"({"username":"ana","password":"Pw-secret-2"})").error());
    });
}

// The name here is "sid-ana" while the sign-in name is "ana", so a test can tell which of the two
// a topic uses: cache states are named after "ana", backend requests act for "sid-ana".
constexpr char kUserInfo[] = R"({"username":"sid-ana","tarvo-profile.identifiers.CURP":"C1"})";

TEST_F(IdentityTopicsTest, UserInfoIsCachedPerUserAndTheProfileBuiltFromTheCompleteOne) {
    run([&] {
        start();
        signIn();
        // The query is not part of the match, so this one script also answers the request with
        // ?type=complete further down.
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo", Answer::json(200, kUserInfo));
        EXPECT_EQ(resultOf(ask("getUserInfo", std::nullopt)), kUserInfo);
        // The second call is served from the cache, which is why only one request is counted
        // below; its parameters are ignored.
        EXPECT_EQ(resultOf(ask("getUserInfo", "anything")), kUserInfo);
        EXPECT_EQ(paths(), std::vector<std::string>{"GET /dev/tarvoID/oauth2/userinfo"});
        EXPECT_EQ(state("ana_UserInfo"), kUserInfo);

        const std::string profile = resultOf(ask("getProfile", std::nullopt));
        // Only the start of the profile is compared, and the whole text is printed when that
        // fails.
        EXPECT_EQ(profile.rfind(R"({"username":"sid-ana",)", 0), 0u) << profile;
        // The flat key "tarvo-profile.identifiers.CURP" of the user info comes back in the profile
        // as plain "CURP".
        EXPECT_NE(profile.find(R"("CURP":"C1")"), std::string::npos);
        EXPECT_NE(profile.find(R"("instabug":"false"})"), std::string::npos);
        // The plain user info is already cached but does not serve the profile, which asks for the
        // complete one.
        EXPECT_EQ(paths().back(), "GET /dev/tarvoID/oauth2/userinfo?type=complete");
        backend.clearRequests();
        // getProfile has cached the complete user info on its way, so this topic answers without
        // any request.
        EXPECT_EQ(resultOf(ask("getUserInfoComplete", std::nullopt)), kUserInfo);
        EXPECT_TRUE(backend.requests().empty());
    });
}

TEST_F(IdentityTopicsTest, CreateProfileClearsTheCacheOfTheProfilesUser) {
    run([&] {
        start();
        // Nobody signs in here, so the user whose cache is cleared has to come from the profile,
        // not from a stored token.
        setState("ana_UserInfo", "cached");
        backend.script("POST", "/dev/profile",
                       Answer::json(200, R"({"username":"ana","sivlanId":"sid-ana","extra":1})"));
        // The unknown key "foo" is tolerated.
        const std::string answer =
            resultOf(ask("createProfile", R"({"username":"ana","CURP":"CURP-X","foo":"bar"})"));
        // The answer is rebuilt from known keys: mothersName, which the backend did not send,
        // appears as null, and "extra", which it did send, is dropped.
        EXPECT_EQ(answer.rfind(R"({"username":"ana","mothersName":null)", 0), 0u) << answer;
        EXPECT_EQ(answer.find("extra"), std::string::npos);
        EXPECT_EQ(state("ana_UserInfo"), "");
        // This CURP is not in kSecrets, so TearDown would not notice it and it is checked here.
        EXPECT_FALSE(log->contains("CURP-X"));

        backend.clearRequests();
        // deviceId and model are both empty; only the first problem is answered, and nothing is
        // sent.
        EXPECT_EQ(
            errorOf(ask("createProfile", R"({"device":{"deviceId":"","model":"","type":"t"}})")),
            "El device.deviceId no puede ir vacío");
        EXPECT_TRUE(backend.requests().empty());
    });
}

TEST_F(IdentityTopicsTest, MetadataAndPinActForTheIdentityIdOfTheSignedInUser) {
    run([&] {
        start();
        signIn();
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo", Answer::json(200, kUserInfo));
        backend.script(
            "POST", "/dev/metadata",
            Answer::json(
                200,
                R"({"key":"sid-anacolor","value":"blue!","isActive":true,"transactionId":"t","idSivlan":"i","sivlanId":"sid-ana","id":"1"})"));
        // The request says "blue" and the backend answers "blue!", which proves that the answer is
        // the backend's value alone and not an echo of the request.
        EXPECT_EQ(resultOf(ask("addMetadataToProfile",
                               R"({"key":"color","value":"blue","username":"x"})")),
                  "blue!");
        // Two requests are expected: the user info that yields the identity id, then the metadata
        // itself, read at index 1 below.
        ASSERT_EQ(backend.requests().size(), 2u);
        // The caller's username "x" is replaced by "sid-ana", and the key is prefixed with the
        // same id: "sid-ana" + "color" gives "sid-anacolor".
        EXPECT_EQ(backend.requests()[1].body,
                  R"({"username":"sid-ana","key":"sid-anacolor","value":"blue"})");

        // Scripted for GET, apart from the POST on the same path. The body is deliberately no
        // JSON, since the query topic must hand it on unchanged.
        backend.script("GET", "/dev/metadata", Answer::text(200, "not json"));
        backend.clearRequests();
        EXPECT_EQ(resultOf(ask("queryMetadataFromProfile", "{}")), "not json");
        // Having no body, this request names the identity id in its query.
        EXPECT_EQ(paths().back(), "GET /dev/metadata?sivlanId=sid-ana");

        backend.script("POST", "/dev/nip", Answer::json(200, "{ }"));
        backend.clearRequests();
        // A username in the request must not decide whose PIN is written: "mallory" is replaced by
        // the id of the signed-in user.
        EXPECT_EQ(resultOf(ask("createNIP", R"({"value":"Pin-9081","username":"mallory"})")),
                  R"({"status":"OK","message":"NIP guardado correctamente","data":null})");
        EXPECT_EQ(backend.requests().back().body, R"({"username":"sid-ana","value":"Pin-9081"})");

        backend.script("POST", "/dev/nip/validate", Answer::json(200, R"({"success":true})"));
        // The backend's "success" is answered as "isValid", and the unknown key "other" is
        // ignored.
        EXPECT_EQ(resultOf(ask("validateNIP", R"({"nip":"Pin-9081","other":1})")),
                  R"({"isValid":true})");
        backend.clearRequests();
        // The identity lookup goes out before the empty value is refused, so one user-info request
        // is seen below but no validation request.
        EXPECT_EQ(errorOf(ask("validateNIP", R"({"nip":""})")), "El value no puede ir vacío");
        EXPECT_EQ(paths(),
                  std::vector<std::string>{"GET /dev/tarvoID/oauth2/userinfo?type=complete"});
    });
}

TEST_F(IdentityTopicsTest, DeviceRegistrationAndVerificationCode) {
    run([&] {
        start();
        backend.script(
            "POST", "/dev/event/device",
            Answer::json(
                200,
                R"({"lid":"l","model":"m","sivlanId":"d1","deviceTypeKey":"k","deviceTypeValue":"v","registrationDate":"r","isActive":true,"transactionId":"t","id":"i","idSivlan":"s","deviceTypeId":"dt"})"));
        EXPECT_TRUE(
            ask("createDevice",
                R"({"deviceId":"d1","model":"m","sivlanId":"zz","type":"ios","active":false})")
                .isSuccess());
        // Two fields are overwritten before sending: sivlanId "zz" becomes the deviceId "d1", and
        // active is sent as true although the caller said false.
        EXPECT_EQ(backend.requests().back().body,
                  R"({"deviceId":"d1","model":"m","sivlanId":"d1","type":"ios","active":true})");

        backend.script(
            "POST", "/dev/resendConfirmationCode",
            Answer::json(
                200,
                R"({"attributeName":"phone_number","deliveryMedium":"SMS","destination":"+52***"})"));
        EXPECT_EQ(
            resultOf(ask("sendVerificationCode", R"({"username":"ana"})")),
            R"({"attributeName":"phone_number","deliveryMedium":"SMS","destination":"+52***"})");
        // An empty user name is refused with the topic's own message.
        EXPECT_EQ(errorOf(ask("sendVerificationCode", R"({"username":""})")),
                  "El nombre de usuario no puede ir vacío");
    });
}

// The isMercova flag of this answer ends up in the profile's metadata: true here gives the value
// "true" under the key "new-userMERCOVA".
constexpr char kCodeSent[] =
    R"({"responseCode":"0","responseMessage":null,"isMercova":true,"ivrPhoneNumber":"800"})";
// Serves every metadata request of the sign-up tests; its own key and value are never compared.
constexpr char kMetadataAnswer[] =
    R"({"key":"k","value":"v","isActive":true,"transactionId":"t","idSivlan":"i","sivlanId":"s","id":"1"})";

TEST_F(IdentityTopicsTest, SignUpThenVerificationSignsThePersonInAutomatically) {
    run([&] {
        start();
        // Must exist before the first sign-up request, because the code is asked from this host
        // and not from the backend.
        FakeOtpHost host(queue);
        host.generateReply = kCodeSent;
        host.validateReply = R"({"responseCode":"0","isOtpValid":true})";
        backend.script(
            "POST", "/dev/createUser",
            Answer::json(200, R"({"userName":"new-user","phone_number":"+525512345678"})"));
        backend.script("POST", "/dev/metadata", Answer::json(200, kMetadataAnswer));

        EXPECT_EQ(
            resultOf(
                ask("createUser", R"({"phoneNumber":"+525512345678","password":"Pw-secret-1"})")),
            R"({"userName":"new-user","temporalPassword":null,"emailAddress":null,"phone_number":"+525512345678"})");
        // The host gets the ten-digit number: "+525512345678" loses its "+52" and becomes
        // "5512345678".
        EXPECT_EQ(host.received, std::vector<std::string>{R"(GENERAR_OTP_T:{"mdn":"5512345678"})"});
        // Here the number is kept in two parts, "+52" and the ten digits, separated by a blank.
        EXPECT_EQ(state("new-user_TransferAccountInfo"), "true +52 5512345678 true");
        // The number and password are kept under the new user's name, since the verification
        // request carries no password and still has to sign the person in.
        EXPECT_EQ(state("new-user_PASSWORD"), "+525512345678 Pw-secret-1");
        EXPECT_EQ(backend.requests().back().body,
                  R"({"username":"new-user","key":"new-userMERCOVA","value":"true"})");

        // Everything counted from here on belongs to the verification, including a createUser
        // request of its own.
        backend.clearRequests();
        const auto verified =
            ask("validateOTPT",
                R"({"mdn":"+525512345678","otp":"Otp-7364","userName":"new-user","x":1})");
        EXPECT_EQ(
            resultOf(verified),
            R"({"userName":"new-user","temporalPassword":null,"emailAddress":null,"phone_number":"+525512345678"})");
        EXPECT_EQ(host.received.back(), R"(VALIDAR_OTP_T:{"mdn":"5512345678","otp":"Otp-7364"})");
        // The order is part of the contract: the user is created, then signed in, and only then is
        // the profile marked.
        EXPECT_EQ(paths(), (std::vector<std::string>{"POST /dev/createUser",
                                                     "POST /dev/tarvoID/oauth2/token",
                                                     "POST /dev/metadata"}));
        // The automatic sign-in uses the phone number as user name, not "new-user".
        EXPECT_NE(backend.requests()[1].body.find(R"("username":"+525512345678")"),
                  std::string::npos);
        // The token belongs to "ana" only because start() scripted that answer; what counts is
        // that the verification stored it.
        EXPECT_NE(state("tokenActual").find(accessToken("ana", kFuture)), std::string::npos);
        // The metadata key is again the user name plus a fixed ending, "new-user" +
        // "HASACCOUNTN2".
        EXPECT_EQ(backend.requests()[2].body,
                  R"({"username":"new-user","key":"new-userHASACCOUNTN2","value":"false"})");
    });
}

TEST_F(IdentityTopicsTest, SignUpAndVerificationRequestsThatCannotGoOnAnswerOneError) {
    run([&] {
        start();
        FakeOtpHost host(queue);
        host.generateReply = kCodeSent;
        host.validateReply = R"({"responseCode":"0","isOtpValid":true})";
        backend.script("POST", "/dev/createUser", Answer::json(200, R"({"userName":"new-user"})"));
        backend.script("POST", "/dev/metadata", Answer::json(200, kMetadataAnswer));

        // A user name and a code do not replace the phone number. Missing, too short (seven digits
        // below) and empty numbers each have their own message.
        EXPECT_EQ(
            errorOf(ask("createUser", R"({"username":"new-user","confirmationCode":"Code-5521"})")),
            "El numero telefonico es requerido");
        EXPECT_EQ(errorOf(ask("createUser", R"({"phoneNumber":"5512345"})")),
                  "El numero telefonico debe tener al menos 10 caracteres");
        EXPECT_EQ(errorOf(ask("createUser", R"({"phoneNumber":""})")),
                  "El numerp telefonico no puede ir vacío");
        // A two-digit number is refused by both code topics.
        EXPECT_TRUE(ask("generateOTPT", R"({"mdn":"55"})").error());
        EXPECT_TRUE(ask("validateOTPT", R"({"mdn":"55","otp":"Otp-7364"})").error());

        // Without a user name the verification stops before marking the profile.
        setState("new-user_PASSWORD", "5512345678 Pw-secret-1");
        EXPECT_EQ(errorOf(ask("validateOTPT", R"({"mdn":"+525512345678","otp":"Otp-7364"})")),
                  "El username no puede ir vacío");

        // When the host rejects the code, its own responseMessage becomes the error and the
        // backend is not contacted at all.
        host.validateReply =
            R"({"responseCode":"9","responseMessage":"Código expirado","isOtpValid":false})";
        backend.clearRequests();
        EXPECT_EQ(errorOf(ask("validateOTPT",
                              R"({"mdn":"+525512345678","otp":"Otp-7364","userName":"new-user"})")),
                  "Código expirado");
        EXPECT_TRUE(backend.requests().empty());

        // For generateOTPT a responseCode other than "0" is still a result, not an error; the
        // missing responseMessage is written as null.
        host.generateReply = R"({"responseCode":"55","isMercova":false,"ivrPhoneNumber":"1"})";
        EXPECT_EQ(
            resultOf(ask("generateOTPT", R"({"mdn":"+525512345678"})")),
            R"({"responseCode":"55","responseMessage":null,"isMercova":false,"ivrPhoneNumber":"1"})");
    });
}

TEST_F(IdentityTopicsTest, AStoreThatAnswersAnErrorEndsTheRequestWithOneError) {
    run([&] {
        start();
        // Signs in before the store is intercepted, so a token really exists and the errors below
        // can only come from reading it.
        signIn();
        FakeOtpHost host(queue);
        host.validateReply = R"({"responseCode":"0","isOtpValid":true})";
        backend.script("POST", "/dev/createUser", Answer::json(200, R"({"userName":"new-user"})"));
        // The interceptor delivers an ordinary answer that carries a failure under the request's
        // own id, rather than a stream that fails.
        bus::Bus::bus().intercept("GET_STATE_ENCRYPTED", 1, [](const bus::RequestMessage& r) {
            return foundation::rx::Single<bus::ResponseMessage>::just(bus::ResponseMessage(
                r.id(), std::nullopt, foundation::Failure("almacén bloqueado")));
        });
        EXPECT_NE(errorOf(ask("getToken", "")).find("almacén bloqueado"), std::string::npos);
        EXPECT_NE(errorOf(ask("getUserInfo", std::nullopt)).find("almacén bloqueado"),
                  std::string::npos);
        // The host accepts this code, so the error is the store's and not a rejected verification.
        // ask also checks that it arrives only once.
        EXPECT_NE(errorOf(ask("validateOTPT",
                              R"({"mdn":"+525512345678","otp":"Otp-7364","userName":"new-user"})"))
                      .find("almacén bloqueado"),
                  std::string::npos);
    });
}

// A micro-app whose launch configuration asks for the session token as a resource and for the
// user's CURP: the bundle reaches the page whole, and no log line shows either (TearDown).
TEST_F(IdentityTopicsTest, BootInformationWithTheTokenAndTheCurpReachesOnlyThePage) {
    run([&] {
        start();
        signIn();
        backend.script(
            "GET", "/dev/tarvoID/oauth2/userinfo",
            Answer::json(200, R"({"username":"sid-ana","tarvo-profile.identifiers.CURP":)"
                              R"("CURP-XEXX010101","name":"Ana"})"));
        backend.script("POST", "/dev/sivlanID/getAppsByPersonAndOrganization",
                       Answer::json(200, R"([{"id":"app-1","name":"One","url":"https://a.test"}])"));
        // The configuration names one resource, getToken, that must be loaded, and two profile
        // fields; these are the values looked for in the page event.
        backend.script(
            "GET", "/dev/configuration/app-1",
            Answer::json(
                200,
                R"({"id":"app-1","hash":"h1","data":{"topBar":null,"idApp":"app-1",)"
                R"("resourceAccess":[{"resource":"getToken","requiredLoad":true}],)"
                R"("profileInformation":{"profileInformation":)"
                R"(["tarvo-profile.identifiers.CURP","name"]}}})"));
        // The subscriber below captures this list by reference, so it is declared first and
        // outlives every event of the body.
        std::vector<std::string> pageEvents;
        bus::Bus::bus().subscribe("MICROAPP_EVENTS", [&](const bus::RequestMessage& event) {
            pageEvents.push_back(event.parameters().value_or(""));
            return foundation::rx::Single<bus::ResponseMessage>::just(
                bus::ResponseMessage(event.id(), "ok"));
        });
        answers("GET_APPLICATIONS", R"({"userId":"ana","organizationId":"o1"})");

        // Opening alone sends nothing to the page; the bundle waits until the page's open id is
        // known.
        answers("OPEN_APPLICATION", R"({"idApp":"app-1"})");
        EXPECT_TRUE(pageEvents.empty());
        // The waiting bundle is in no state a page could read.
        const auto waiting = answers("GET_STATE", R"({"id":"maWithBI-app-1"})");
        // ASSERT, since waiting[0] is read next.
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(resultOf(waiting[0]), R"({"id":"","data":""})");
        answers("SET_ID_OPEN_APPLICATION", R"({"idApp":"app-1","idOpen":"X1"})");

        // The user's information may still be on its way: either moment may come first.
        queue->runUntil([&] { return !pageEvents.empty(); });
        // One event exactly: the bundle must not be sent again when the user info and the open id
        // arrive in a different order.
        ASSERT_EQ(pageEvents.size(), 1u);
        EXPECT_NE(pageEvents[0].find(accessToken("ana", kFuture)), std::string::npos)
            << pageEvents[0];
        EXPECT_NE(pageEvents[0].find(R"("tarvo-profile.identifiers.CURP":"CURP-XEXX010101")"),
                  std::string::npos);
        // The token, the identifier and the name sent to the page reach no line.
        EXPECT_FALSE(log->contains(accessToken("ana", kFuture)));
        EXPECT_FALSE(log->contains("CURP-XEXX010101"));
        // The name is not in kSecrets, so TearDown would not catch it.
        EXPECT_FALSE(log->contains(R"("name":"Ana")"));
    });
}

}  // namespace
}  // namespace tarvo::login::testing
