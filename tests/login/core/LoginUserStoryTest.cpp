/*
 * Pins down the order in which LoginUserStory calls its ports and what it answers on success,
 * refusal and failure. Tests script the fakes, run an operation and compare the whole journal
 * where order or the absence of calls matters, or just its last entry where it is enough to know
 * how far a chain got. Ports last for the whole test, so later steps often clear the journal and
 * adjust flags first, while the token and cache from earlier steps stay. Log lines are compared
 * where printing is part of the behaviour.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLoginPorts.hpp"
#include "login/HiddenValue.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::login {
namespace {

using fake::Journal;
using foundation::rx::Single;
using Lines = std::vector<std::string>;

// Folds an outcome into one text: the message for a failure, "<value>" for success and "<pending>"
// while nothing has arrived, so a chain that does not settle can't pass as a success.
template <class T>
std::string failureOf(const Single<T>& outcome) {
    if (!outcome.isSettled()) return "<pending>";
    return outcome.failure() ? outcome.failure()->messageOrNull() : "<value>";
}

// GoogleTest builds a new fixture for each test, so journal, token and cache start empty. The
// capture lasts as long as the test.
class LoginUserStoryTest : public ::testing::Test {
  protected:
    fake::Ports ports;
    platform::headless::ScopedLogCapture log;
};

// --- sign-in, session token, sign-out ---------------------------------------------------------

TEST_F(LoginUserStoryTest, SignInStoresTheTokenAndClearsTheCacheOfThePayloadUser) {
    // The token names another user than the one typed in, which shows that the cache keys come
    // from the token.
    ports.backend->signInToken = fake::token("payload-user");
    auto outcome = ports.story()->login("typed-name", "secret1", std::nullopt, nullptr);
    ASSERT_TRUE(outcome.value());
    EXPECT_EQ(outcome.value()->accessToken, "acc-payload-user");
    // The token is stored first; then both user info entries are blanked by writing "", which a
    // later read treats as no entry.
    EXPECT_EQ(
        ports.journal,
        (Journal{"validate", "login:typed-name/secret1", "saveToken:acc-payload-user",
                 "setState:payload-user_UserInfo=", "setState:payload-user_UserInfoComplete="}));
    // Of the two clears, only the complete one is printed, with the user in hidden form.
    EXPECT_EQ(log->lines(),
              Lines{"INFO_COMPLETE " + testing::hidden("payload-user") + "_UserInfoComplete"});
}

TEST_F(LoginUserStoryTest, SignInWhoseTokenIsRefusedRevokesItAndTouchesNoCache) {
    // The backend has already issued the token when the store refuses it, so it is signed out
    // there with the same device before the failure is answered. No setState follows, so an
    // earlier cache stays as it was.
    ports.tokens->acceptsSave = false;
    auto device = std::make_shared<DeviceData>("d", "m", "t");
    auto outcome = ports.story()->login("ana", "secret1", std::nullopt, device);
    EXPECT_EQ(failureOf(outcome), "Token can't not be saved");
    EXPECT_EQ(ports.journal, (Journal{"validate", "login:ana/secret1+device", "saveToken:acc-ana",
                                      "logout:acc-ana+device"}));
}

TEST_F(LoginUserStoryTest, RefusedInputOrSignInReachesNothingElse) {
    ports.validation->refusal = "La longitud del password no puede ser menor que 6 caracteres";
    auto refused = ports.story()->login("ana", "12345", std::nullopt, nullptr);
    EXPECT_EQ(failureOf(refused), "La longitud del password no puede ser menor que 6 caracteres");
    EXPECT_EQ(ports.journal, Journal{"validate"});

    // Refusal and journal last for the whole test, so both are reset before the case where the
    // backend says no.
    ports.validation->refusal.reset();
    ports.journal.clear();
    ports.backend->failures["login"] = "Usuario o contraseña incorrectos";
    auto rejected = ports.story()->login("ana", "123456", std::nullopt, nullptr);
    EXPECT_EQ(failureOf(rejected), "Usuario o contraseña incorrectos");
    EXPECT_EQ(ports.journal, (Journal{"validate", "login:ana/123456"}));
}

TEST_F(LoginUserStoryTest, GetTokenAnswersTheStoredTokenAndPrintsTheExpiryLine) {
    ports.tokens->stored = fake::token("ana");
    auto outcome = ports.story()->getToken(nullptr);
    ASSERT_TRUE(outcome.value());
    EXPECT_EQ(*outcome.value(), "acc-ana");
    EXPECT_EQ(ports.journal, (Journal{"validateGetToken", "getToken"}));
    // The line is printed for a token that is still good as well; only the word at its end
    // changes.
    EXPECT_EQ(log->lines(), Lines{"tokenManagementService.isTokenExpired(it):false"});
}

TEST_F(LoginUserStoryTest, ExpiredTokenIsRefreshedWithTheDeviceAndUsedEvenWhenNotSaved) {
    ports.tokens->stored = fake::token("ana");
    ports.tokens->expired = true;
    // With saving refused, the refreshed token is answered all the same. Unlike sign-in, nothing
    // is signed out, so the journal ends at the save.
    ports.tokens->acceptsSave = false;
    auto device = std::make_shared<DeviceData>("d", "m", "t");
    auto outcome = ports.story()->getToken(device);
    ASSERT_TRUE(outcome.value());
    EXPECT_EQ(*outcome.value(), "acc-ana#refreshed");
    EXPECT_EQ(ports.journal, (Journal{"validateGetToken:d", "getToken", "refreshToken:acc-ana+device",
                                      "saveToken:acc-ana#refreshed"}));
    EXPECT_EQ(log->lines(), Lines{"tokenManagementService.isTokenExpired(it):true"});
}

TEST_F(LoginUserStoryTest, FreshTokenFailuresEndTheChain) {
    // Nothing is stored yet, so this failure comes from reading the token.
    EXPECT_EQ(failureOf(ports.story()->getToken(nullptr)), "No existe token");

    ports.tokens->stored = fake::token("ana");
    ports.tokens->expired = true;
    ports.backend->failures["refreshToken"] = "Sesión expirada";
    ports.journal.clear();
    // getUserInfo has no device to pass, so the refresh is journalled without "+device". After the
    // failed refresh nothing is saved and no user info is requested.
    EXPECT_EQ(failureOf(ports.story()->getUserInfo()), "Sesión expirada");
    EXPECT_EQ(ports.journal, (Journal{"getToken", "refreshToken:acc-ana"}));
}

TEST_F(LoginUserStoryTest, RemoveTokenAnswersWhetherTheStoreBlankedIt) {
    // No token is stored in either call: the answer repeats what the store returned and does not
    // tell whether there was a token to remove.
    EXPECT_EQ(*ports.story()->removeToken().value(), R"({"removed":true})");
    ports.tokens->acceptsRemove = false;
    EXPECT_EQ(*ports.story()->removeToken().value(), R"({"removed":false})");
}

TEST_F(LoginUserStoryTest, SignOutClearsTheCacheBeforeRevokingAndForgetsTheTokenOnSuccess) {
    ports.tokens->stored = fake::token("ana");
    auto outcome = ports.story()->logout(nullptr);
    ASSERT_TRUE(outcome.value());
    EXPECT_TRUE(outcome.value()->success);
    // The cache keys are built from the token read at the start. removeToken stands last, so the
    // local token is given up only after the backend has accepted the sign-out.
    EXPECT_EQ(ports.journal,
              (Journal{"validateLogout", "getToken", "setState:ana_UserInfo=",
                       "setState:ana_UserInfoComplete=", "logout:acc-ana", "removeToken"}));
    EXPECT_TRUE(log->lines().empty());  // the plain variant prints nothing

    // The sign-out above removed the token, so the failing one needs it put back.
    ports.tokens->stored = fake::token("ana");
    ports.backend->failures["logout"] = "No hay comunicación con el servidor, intentar mas tarde";
    EXPECT_EQ(failureOf(ports.story()->logout(nullptr)),
              "No hay comunicación con el servidor, intentar mas tarde");
    // A failed sign-out keeps the token, so it can be tried again.
    EXPECT_TRUE(ports.tokens->stored);
}

// --- passwords --------------------------------------------------------------------------------

TEST_F(LoginUserStoryTest, ChangePasswordRefreshesTheTokenBeforeCheckingThePasswords) {
    ports.tokens->stored = fake::token("ana");
    ports.tokens->expired = true;
    ports.validation->refusal = "El nuevo password debe tener mas de 6 caractereres";
    auto refused = ports.story()->changePassword("123456", "12345", nullptr);
    EXPECT_EQ(failureOf(refused), "El nuevo password debe tener mas de 6 caractereres");
    // The refreshed token is already saved when the new password is refused, and the refusal does
    // not undo that.
    EXPECT_EQ(ports.journal, (Journal{"getToken", "refreshToken:acc-ana",
                                      "saveToken:acc-ana#refreshed", "validateChangePassword"}));

    // The store still holds the token refreshed above. With the flag off it is used as it is,
    // which the last journal entry shows.
    ports.tokens->expired = false;
    ports.validation->refusal.reset();
    ports.journal.clear();
    auto changed = ports.story()->changePassword("123456", "654321", nullptr);
    EXPECT_EQ(*changed.value(), R"({"status":"success"})");
    EXPECT_EQ(ports.journal.back(), "changePassword:acc-ana#refreshed");

    ports.tokens->stored.reset();
    // The fake would accept these passwords, so the message can only come from the missing token.
    EXPECT_EQ(failureOf(ports.story()->changePassword("1", "2", nullptr)), "No existe token");
}

// --- user info and profile --------------------------------------------------------------------

TEST_F(LoginUserStoryTest, UserInfoIsFetchedOnceAndThenAnsweredFromThePerUserCache) {
    ports.tokens->stored = fake::token("ana");
    auto first = ports.story()->getUserInfo();
    EXPECT_EQ(*first.value(), R"({"username":"sid-ana"})");
    // The key is the token's user plus "_UserInfo". The cache is looked up first; finding nothing
    // leads to the backend call and then to a write of its answer.
    EXPECT_EQ(ports.journal, (Journal{"getToken", "getState:ana_UserInfo", "userInfo:acc-ana",
                                      R"(setState:ana_UserInfo={"username":"sid-ana"})"}));

    ports.journal.clear();
    // Changing the backend's text proves that the next answer comes from the cache.
    ports.backend->userInfoText = "changed";
    EXPECT_EQ(*ports.story()->getUserInfo().value(), R"({"username":"sid-ana"})");
    EXPECT_EQ(ports.journal, (Journal{"getToken", "getState:ana_UserInfo"}));

    // An entry holding the empty text counts as none.
    ports.storage->states["ana_UserInfo"] = "";
    EXPECT_EQ(*ports.story()->getUserInfo().value(), "changed");
}

TEST_F(LoginUserStoryTest, CompleteUserInfoAndProfileShareOneEntry) {
    ports.tokens->stored = fake::token("ana");
    EXPECT_EQ(*ports.story()->getUserInfoComplete().value(), ports.backend->completeUserInfoText);
    ports.journal.clear();
    auto profile = ports.story()->getProfile();
    ASSERT_TRUE(profile.value());
    // The fake token reader puts the whole text it gets into the username, so this compares the
    // cached text itself.
    EXPECT_EQ(profile.value()->username, ports.backend->completeUserInfoText);
    // The entry written by getUserInfoComplete is enough for the profile, so no userInfo call
    // appears.
    EXPECT_EQ(ports.journal, (Journal{"getToken", "getState:ana_UserInfoComplete"}));
    // The short form has a key of its own, which filling the complete one leaves absent.
    EXPECT_FALSE(ports.storage->states.count("ana_UserInfo"));
}

TEST_F(LoginUserStoryTest, UserInfoFailureCachesNothing) {
    ports.tokens->stored = fake::token("ana");
    ports.backend->failures["userInfo"] = "Servicio no disponible";
    EXPECT_EQ(failureOf(ports.story()->getUserInfo()), "Servicio no disponible");
    // The fake's reads add no entries, so an empty map means that no write took place.
    EXPECT_TRUE(ports.storage->states.empty());
}

TEST_F(LoginUserStoryTest, CreateProfileClearsTheEntriesOfTheGivenUser) {
    ProfileData profile;
    profile.username = "ana";
    auto stored = ports.story()->createProfile(profile);
    EXPECT_EQ(stored.value()->username, "stored-ana");
    // The cleared keys use the given name "ana", not the answered "stored-ana".
    EXPECT_EQ(ports.journal, (Journal{"validateProfile", "createProfile",
                                      "setState:ana_UserInfo=", "setState:ana_UserInfoComplete="}));

    ports.journal.clear();
    ports.story()->createProfile(ProfileData());
    // A profile without a username still clears two entries, under keys that start with the word
    // "null".
    EXPECT_EQ(ports.journal.back(), "setState:null_UserInfoComplete=");

    ports.journal.clear();
    ports.backend->failures["createProfile"] =
        "No hay comunicación con el servidor, intentar mas tarde";
    EXPECT_EQ(failureOf(ports.story()->createProfile(profile)),
              "No hay comunicación con el servidor, intentar mas tarde");
    // The entries are cleared only after the profile has been stored, so a failed store leaves the
    // cache alone.
    EXPECT_EQ(ports.journal, (Journal{"validateProfile", "createProfile"}));
}

// --- metadata and PIN -------------------------------------------------------------------------

TEST_F(LoginUserStoryTest, MetadataKeysCarryTheIdentityIdOfTheCompleteUserInfo) {
    ports.tokens->stored = fake::token("ana");
    auto written = ports.story()->addMetadataToProfile("color", "blue");
    ASSERT_TRUE(written.value()) << failureOf(written);
    EXPECT_EQ(written.value()->value, "stored-blue");
    // The id "sid-ana" is read from the complete user info and put straight before the key:
    // "sid-ana" and "color" give "sid-anacolor". The user info comes from the backend, with no
    // cache lookup before it and no cache write after it.
    EXPECT_EQ(ports.journal, (Journal{"getToken", "userInfo:acc-ana+complete",
                                      "validateMetadata:sid-anacolor=blue",
                                      "addMetadataToProfile:sid-ana/sid-anacolor=blue+acc-ana"}));

    ports.journal.clear();
    EXPECT_EQ(*ports.story()->queryMetadataFromProfile("color").value(), "entries");
    EXPECT_EQ(ports.journal.back(), "queryMetadataFromProfile:sid-ana/sid-anacolor+acc-ana");
    ports.journal.clear();
    ports.story()->queryMetadataFromProfile(std::nullopt);
    // Without a key there is nothing to put the id before, so the query stays without one, shown
    // as "-", and does not ask for "sid-ana" as a key.
    EXPECT_EQ(ports.journal.back(), "queryMetadataFromProfile:sid-ana/-+acc-ana");
}

TEST_F(LoginUserStoryTest, UserInfoWithoutUsernameFailsBeforeTheGateway) {
    ports.tokens->stored = fake::token("ana");
    ports.backend->completeUserInfoText = R"({"name":"Ana"})";
    auto outcome = ports.story()->addMetadataToProfile("color", "blue");
    // Only the name of the absent field is looked for, so the message may be worded freely. The
    // reading failure reaches the caller inside the Single.
    EXPECT_NE(failureOf(outcome).find("username"), std::string::npos);
    // The chain stops before validateMetadata, so no key is built without an id.
    EXPECT_EQ(ports.journal.back(), "userInfo:acc-ana+complete");
}

TEST_F(LoginUserStoryTest, PinRecordsTravelWithTheIdentityIdInPlaceOfTheGivenUser) {
    ports.tokens->stored = fake::token("ana");
    ports.tokens->expired = true;
    // The given user is replaced before validation: the journal shows "sid-ana" and not
    // "someone-else".
    auto created = ports.story()->createNIP(NIPData("someone-else", "1234"));
    ASSERT_TRUE(created.value()) << failureOf(created);
    EXPECT_EQ(created.value()->status, "OK");
    // From the refresh on, each backend call carries the new token, the user info request
    // included.
    EXPECT_EQ(ports.journal,
              (Journal{"getToken", "refreshToken:acc-ana", "saveToken:acc-ana#refreshed",
                       "userInfo:acc-ana#refreshed+complete", "validateCreateNIP:sid-ana",
                       "createNIP:sid-ana/1234+acc-ana#refreshed"}));

    ports.journal.clear();
    // A record without a user gets the same id. The expired flag is still set, so this call
    // refreshes again before it reaches the backend.
    ports.story()->validateNIP(ValidateNIPData(std::nullopt, "9999"));
    EXPECT_EQ(ports.journal.back(), "validateNIP:sid-ana/9999+acc-ana#refreshed");
}

// --- sign-up ----------------------------------------------------------------------------------

CreateUserResponse signUpWith(fake::Ports& ports, LoginUserStory::Text phone,
                              LoginUserStory::Text password, std::string* failure) {
    // Passes on the phone and password under test and leaves most other inputs out. A failed
    // sign-up is answered with a default response, so callers must look at `failure` to tell the
    // two apart.
    auto outcome =
        ports.story()->createUser("Ana", std::nullopt, std::nullopt, std::nullopt, phone, nullptr,
                                  password, std::nullopt, std::nullopt, std::nullopt);
    *failure = failureOf(outcome);
    return outcome.value() ? *outcome.value() : CreateUserResponse();
}

GenerateOTPTResponse codeAnswer(std::string code, bool mercova, LoginUserStory::Text message) {
    GenerateOTPTResponse answer;
    answer.responseCode = std::move(code);
    answer.isMercova = mercova;
    answer.responseMessage = std::move(message);
    // A fixed number gives the log test a known value to look for in hidden form.
    answer.ivrPhoneNumber = "800";
    return answer;
}

TEST_F(LoginUserStoryTest, SignUpKeepsTheTransferAccountPasswordAndPartnerBankFlag) {
    ports.otp->codeAnswer = codeAnswer("0", true, std::nullopt);
    std::string failure;
    auto answer = signUpWith(ports, "+525512345678", "secret1", &failure);
    ASSERT_EQ(failure, "<value>");
    EXPECT_EQ(answer.userName, "new-user");
    // The account is created first, then a code is requested, and the records follow once that
    // answer is accepted. "+525512345678" is split before its last ten digits, so "+52" and
    // "5512345678" stand as separate words between two flags. The metadata call carries no token,
    // as no sign-in has taken place. The password entry keeps the number as it was given, prefix
    // included.
    EXPECT_EQ(ports.journal,
              (Journal{"validateCreateUser", "createUser:-/-/+525512345678",
                       "sendOTPRequest:+525512345678",
                       "setState:new-user_TransferAccountInfo=true +52 5512345678 true",
                       "validateMetadata:new-userMERCOVA=true",
                       "addMetadataToProfile:new-user/new-userMERCOVA=true",
                       "setState:new-user_PASSWORD=+525512345678 secret1"}));
    const Lines lines = log->lines();
    // Ends the test on another count, because the index and begin() + 1 below need at least one
    // line.
    ASSERT_EQ(lines.size(), 7u);
    // The answer is a plain object: its text form is its class name and identity number.
    EXPECT_THAT(lines[0], ::testing::MatchesRegex("CODIGOS:com\\.orvalis\\.microapps\\.login\\."
                                                  "model\\.GenerateOTPTResponseChild@[0-9a-f]+"));
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()),
              (Lines{"CODIGOS:true", "CODIGOS:" + testing::hidden("800"), "CODIGOS:0",
                     "CODIGOS:null", "stateAccount:" + testing::hidden("true +52 5512345678 true"),
                     "Se guardo el estato de la cuentaTransfer:true"}));
}

TEST_F(LoginUserStoryTest, SignUpJudgesTheCodeAnswerAndThePhoneNumber) {
    struct Case {
        GenerateOTPTResponse answer;
        LoginUserStory::Text phone;
        LoginUserStory::Text password;
        std::string failure;       // "<value>" for success
        std::string transfer;      // the transfer-account text stored, "" for none
        std::string passwordText;  // the password text stored, "" for none
    };
    // For "0" the partner flag decides: false fails with a fixed text, and the answer's own "x" is
    // not used. "100" and "101" succeed and store false as the last word, even where the flag is
    // set. "7" fails with its message or a general text. A ten-digit number has an empty prefix,
    // which leaves two blanks in "true  5512345678 false"; "551234567" has nine digits and is too
    // short. A missing password is stored as the word "null".
    const Case cases[] = {
        {codeAnswer("0", false, "x"), "5512345678", "p", "Ya cuenta con transfer-quenvar", "", ""},
        {codeAnswer("100", false, std::nullopt), "5512345678", std::nullopt, "<value>",
         "true  5512345678 false", "5512345678 null"},
        {codeAnswer("101", true, std::nullopt), "5512345678", "p", "<value>",
         "true  5512345678 false", "5512345678 p"},
        {codeAnswer("7", true, "Número bloqueado"), "5512345678", "p", "Número bloqueado", "", ""},
        {codeAnswer("7", true, std::nullopt), "5512345678", "p", "Ocurrió un error interno", "",
         ""},
        {codeAnswer("0", true, std::nullopt), "551234567", "p",
         "El numero telefonico debe tener al menos 10 caracteres", "", ""},
        {codeAnswer("0", true, std::nullopt), std::nullopt, "p",
         "El numero telefonico es requerido", "", ""},
    };
    for (const Case& c : cases) {
        // New ports for each case, because texts stored by an accepted sign-up would still be
        // there when a refused one is checked.
        fake::Ports fresh;
        fresh.otp->codeAnswer = c.answer;
        std::string failure;
        signUpWith(fresh, c.phone, c.password, &failure);
        SCOPED_TRACE(c.answer.responseCode + "/" + c.phone.value_or("none"));
        EXPECT_EQ(failure, c.failure);
        auto& states = fresh.storage->states;
        // operator[] yields "" for a key that was not written, so refused cases need no separate
        // lookup.
        EXPECT_EQ(states["new-user_TransferAccountInfo"], c.transfer);
        EXPECT_EQ(states["new-user_PASSWORD"], c.passwordText);
    }
}

TEST_F(LoginUserStoryTest, DeviceIsRegisteredActiveUnderItsOwnId) {
    // The false given here does not reach the backend: validation answers a record marked active
    // with the id in both places, and the use case sends that record.
    ports.story()->createDevice("dev-1", "model", "ios", false);
    EXPECT_EQ(ports.journal.back(), "createDevice:dev-1/dev-1/active");
}

// --- one-time password verification -----------------------------------------------------------

ValidateOTPTData otpRequest(LoginUserStory::Text user) {
    // Number and code are fixed. Whether the code is accepted depends on the scripted response and
    // not on "4321".
    ValidateOTPTData data;
    data.mdn = "+525512345678";
    data.otp = "4321";
    data.userName = std::move(user);
    return data;
}

TEST_F(LoginUserStoryTest, AcceptedCodeConfirmsSignsInAndMarksTheProfile) {
    ports.otp->validation.responseCode = "0";
    ports.backend->signUpUser = "confirmed";
    // This is the form in which sign-up stores number and password, separated by one blank. The
    // key uses the name the backend answers, "confirmed", and not the requested "ana".
    ports.storage->states["confirmed_PASSWORD"] = "5512345678 secret1";
    auto outcome = ports.story()->validateOTPT(otpRequest("ana"));
    ASSERT_TRUE(outcome.value());
    EXPECT_EQ(outcome.value()->userName, "confirmed");
    // The stored text is split into "5512345678" and "secret1" for an automatic sign-in, which
    // does without the "validate" step and the cache clearing of a normal login. The metadata key
    // is built from the requested name, "ana" plus "HASACCOUNTN2", and is written without a token.
    EXPECT_EQ(ports.journal, (Journal{"validateOTP:+525512345678/4321", "validateOTPTResponse",
                                      "createUser:ana/4321/-", "getState:confirmed_PASSWORD",
                                      "login:5512345678/secret1", "saveToken:acc-ana",
                                      "validateMetadata:anaHASACCOUNTN2=false",
                                      "addMetadataToProfile:ana/anaHASACCOUNTN2=false"}));
}

TEST_F(LoginUserStoryTest, VerificationFailuresAnswerOnce) {
    struct Case {
        std::string responseCode;
        std::optional<std::string> storedPassword;
        LoginUserStory::Text user;
        bool saves;
        std::string failure;
        std::string lastCall;
    };
    const std::string noSignIn =
        "Se realizó la verificación pero no se logró hacer la autenticación automatica";
    // A missing password entry stops the chain right after the read, and so does "5512345678 my
    // secret", which does not split into exactly two words. A refused save signs the new token out
    // again. A missing and an empty user both get as far as the saved token and then fail at the
    // metadata check, which journals nothing for an empty user.
    const Case cases[] = {
        {"5", "5512345678 p", "ana", true, "Código inválido", "validateOTPTResponse"},
        {"0", std::nullopt, "ana", true, noSignIn, "getState:new-user_PASSWORD"},
        {"0", "5512345678 my secret", "ana", true, noSignIn, "getState:new-user_PASSWORD"},
        {"0", "5512345678 p", "ana", false, noSignIn, "logout:acc-ana"},
        {"0", "5512345678 p", std::nullopt, true, "El username no puede ir vacío",
         "saveToken:acc-ana"},
        {"0", "5512345678 p", "", true, "El username no puede ir vacío", "saveToken:acc-ana"},
    };
    for (const Case& c : cases) {
        fake::Ports fresh;
        fresh.otp->validation.responseCode = c.responseCode;
        // Set in each case, but it is the answer only where the code is refused; the "0" cases
        // must fail with other texts.
        fresh.otp->validation.responseMessage = "Código inválido";
        // The key starts with the fake backend's default signUpUser, which is the name the lookup
        // uses.
        if (c.storedPassword) fresh.storage->states["new-user_PASSWORD"] = *c.storedPassword;
        fresh.tokens->acceptsSave = c.saves;
        SCOPED_TRACE(c.failure + " " + c.storedPassword.value_or("none"));
        EXPECT_EQ(failureOf(fresh.story()->validateOTPT(otpRequest(c.user))), c.failure);
        EXPECT_EQ(fresh.journal.back(), c.lastCall);
    }
}

TEST_F(LoginUserStoryTest, GenerateOTPTAnswersTheHostReplyWhateverItsCode) {
    ports.otp->codeAnswer = codeAnswer("55", false, "otro");
    // Unlike sign-up, which turns a code such as "7" into a failure, this operation hands the
    // answer on as a value and leaves judging the code to the caller.
    auto outcome = ports.story()->generateOTPT(GenerateOTPTData("+525512345678"));
    EXPECT_EQ(outcome.value()->responseCode, "55");
}

TEST_F(LoginUserStoryTest, StoryOutlivesItsCallerUntilTheAnswer) {
    // The last step waits on a port that alone keeps its pending request, as the identity
    // client does; dropping the use case must not drop the request.
    auto backend = std::make_shared<fake::Authenticate>(ports.journal);
    backend->holdChangePassword = true;
    // Watches the backend without owning it, so the test itself does not keep the request alive.
    std::weak_ptr<fake::Authenticate> watch = backend;
    ports.tokens->stored = fake::token("ana");
    // Moving `backend` gives up the test's own share, and the temporary use case is gone when this
    // statement ends. ports.backend is a separate object and does not help. After that, only the
    // pending chain behind `outcome` can keep this backend alive.
    auto outcome =
        std::make_shared<LoginUserStory>(ports.validation, std::move(backend), ports.tokens,
                                         ports.jwt, ports.otp, ports.storage)
            ->changePassword("123456", "654321", nullptr);
    // Must hold before the next line, where lock() on an expired pointer would give null.
    ASSERT_FALSE(watch.expired());
    // The pointer from lock() lives until the statement ends, so the backend and the emitter
    // inside it stay in place while the answer runs through the chain.
    watch.lock()->heldAnswer->onSuccess("done");
    ASSERT_TRUE(outcome.value());
    EXPECT_EQ(*outcome.value(), "done");
}

}  // namespace
}  // namespace tarvo::login
