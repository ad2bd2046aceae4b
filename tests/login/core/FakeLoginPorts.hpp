/*
 * Lets the login use case run in memory, with its outgoing calls recorded and its answers chosen
 * by the test. Ports owns one journal and hands a reference to five fakes; story() joins them with
 * the token reader into a LoginUserStory. A test sets public fields first, runs a story and then
 * looks at the answer and the journal. Token, cached states and scripted failures stay in the
 * fakes, so several stories made from one Ports continue from the same state. The token reader and
 * the expiry question leave no journal entry.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/record/Record.hpp"
#include "login/core/boundary/enter/AuthenticateService.hpp"
#include "login/core/boundary/enter/JWTService.hpp"
#include "login/core/boundary/enter/OTPService.hpp"
#include "login/core/boundary/enter/StorageService.hpp"
#include "login/core/boundary/enter/TokenManagementService.hpp"
#include "login/core/boundary/enter/ValidateAuthenticationDataService.hpp"
#include "login/core/userstory/LoginUserStory.hpp"
#include "login/model/UserInfoGetSivlanId.hpp"

// Small stand-ins for the six identity ports. Every call is written to one shared journal, in
// the order the use case makes it, as "operation" or "operation:argument"; answers are settled
// at once and scripted through public fields.
namespace tarvo::login::fake {

using foundation::Failure;
using foundation::rx::Single;
using Journal = std::vector<std::string>;
using Device = std::shared_ptr<DeviceData>;
using Text = std::optional<std::string>;

// A token whose access token names its user: the fake JWT reads the user after "acc-".
inline TokenData token(const std::string& user, const std::string& tag = "") {
    TokenData t;
    // token("ana", "#refreshed") gives "acc-ana#refreshed": it can be told apart from "acc-ana",
    // while Jwt still reads the user "ana" because it stops at the '#'.
    t.accessToken = "acc-" + user + tag;
    t.expiresIn = 3600;
    t.idToken = "id";
    t.refreshToken = "ref";
    t.tokenType = "Bearer";
    return t;
}

// Settles a Single at once: a present failure text wins and the value is dropped, otherwise the
// value is moved in. Only the optional is tested, so an empty failure text still counts as a
// failure.
template <class T>
Single<T> answer(const std::optional<std::string>& failure, T value) {
    if (failure) return Single<T>::error(Failure(*failure));
    return Single<T>::just(std::move(value));
}

// A store with room for one token. A refused save or removal is still journalled but leaves the
// stored token as it was, so a test can tell an attempt from its effect.
struct Tokens final : TokenManagementService {
    explicit Tokens(Journal& journal) : journal(journal) {}
    bool saveToken(const TokenData& t) override {
        journal.push_back("saveToken:" + t.accessToken);
        if (acceptsSave) stored = t;
        return acceptsSave;
    }
    Single<TokenData> getToken() override {
        journal.push_back("getToken");
        // No stored token is a failed Single rather than an empty token, which ends the chains
        // that need a session.
        if (!stored) return Single<TokenData>::error(Failure("No existe token"));
        return Single<TokenData>::just(*stored);
    }
    // Answers from the flag alone and ignores the token, so a token just refreshed still counts as
    // expired until the test resets the flag.
    bool isTokenExpired(const TokenData&) override { return expired; }
    bool removeToken() override {
        journal.push_back("removeToken");
        if (acceptsRemove) stored.reset();
        return acceptsRemove;
    }
    // Refers to the journal inside the owning Ports, which must outlive this fake.
    Journal& journal;
    std::optional<TokenData> stored;
    bool expired = false;
    bool acceptsSave = true;
    bool acceptsRemove = true;
};

struct Storage final : StorageService {
    explicit Storage(Journal& journal) : journal(journal) {}
    Single<bool> setState(const std::string& id, const std::string& state) override {
        journal.push_back("setState:" + id + "=" + state);
        // A refused write is journalled and answered with false, not with a failure.
        if (acceptsWrites) states[id] = state;
        return Single<bool>::just(acceptsWrites);
    }
    Single<std::string> getState(const std::string& id) override {
        journal.push_back("getState:" + id);
        // Looking the key up first keeps a read from adding it to the map, which operator[] alone
        // would do; tests that check for absent entries depend on this. A missing key reads as "",
        // the same as an entry that was cleared.
        return Single<std::string>::just(states.count(id) ? states[id] : "");
    }
    Journal& journal;
    std::map<std::string, std::string> states;
    bool acceptsWrites = true;
};

// Reads the plain tokens and texts made by these fakes instead of encoded ones. It holds no state.
struct Jwt final : JWTService {
    Single<std::string> decrypt(const TokenData&) override { return Single<std::string>::just(""); }
    Single<std::int32_t> getActTime(const TokenData&) override {
        return Single<std::int32_t>::just(0);
    }
    // Lenient mode lets the user info carry further fields, such as the name in
    // completeUserInfoText. The read runs during the call, so a text it can't read throws from
    // here and is not returned as a failed Single.
    Single<std::string> getSivlanId(const std::string& userInfo) override {
        return Single<std::string>::just(foundation::record::read<UserInfoGetSivlanId>(
                                             userInfo, foundation::record::Mode::Lenient)
                                             .sivlanId);
    }
    Single<ProfileData> getProfileFromString(const std::string& userInfo) override {
        ProfileData profile;
        // The whole text becomes the username, so a test can see exactly which user info text was
        // handed over.
        profile.username = userInfo;
        return Single<ProfileData>::just(profile);
    }
    Single<std::string> getUsername(const TokenData& t) override {
        // Skips the four characters of "acc-": "acc-ana#refreshed" becomes "ana#refreshed" and
        // then "ana". Without a '#', find gives npos and the rest is taken whole. A token text
        // shorter than four characters makes substr throw, so scripted tokens must have the form
        // that token() builds.
        const std::string user = t.accessToken.substr(4);
        return Single<std::string>::just(user.substr(0, user.find('#')));
    }
};

// Passes every input; `refusal` makes every check fail with that message.
struct Validation final : ValidateAuthenticationDataService {
    explicit Validation(Journal& journal) : journal(journal) {}
    // Writes the entry before looking at the refusal, so a refused check still shows in the
    // journal. On success the value passes through unchanged.
    template <class T>
    Single<T> check(const std::string& name, T value) {
        journal.push_back(name);
        return answer(refusal, std::move(value));
    }
    Single<LoginCredentialsNewPassword> validate(const std::string& u, const std::string& p,
                                                 const Text& n, const Device& d) override {
        return check("validate", LoginCredentialsNewPassword(u, p, n, d));
    }
    Single<Device> validateGetToken(const Device& d) override {
        // The device id becomes part of the entry: "validateGetToken:d" with a device, plain
        // "validateGetToken" without one.
        return check(std::string("validateGetToken") + (d ? ":" + d->deviceId : ""), d);
    }
    Single<ChangePasswordData> validateChangePassword(const std::string& p, const std::string& n,
                                                      const Device&) override {
        return check("validateChangePassword", ChangePasswordData(p, n));
    }
    Single<ConfirmForgotPasswordData> validateConfirmForgotPassword(const std::string& u,
                                                                    const std::string& p,
                                                                    const std::string& c) override {
        return check("validateConfirmForgotPassword", ConfirmForgotPasswordData(u, p, c));
    }
    Single<ForgotPasswordData> validateForgotPassword(const std::string& u, const Text& q,
                                                      const Text& a) override {
        return check("validateForgotPassword", ForgotPasswordData(u, q, a));
    }
    Single<CreateUserData> validateCreateUser(const Text& name, const Text& fathersName,
                                              const Text& mothersName, const Text& email,
                                              const Text& phone, const Device& device,
                                              const Text& password, const Text& username,
                                              const Text& code, const Text& terms) override {
        CreateUserData data;
        data.name = name, data.fathersName = fathersName, data.mothersName = mothersName;
        data.emailAddress = email, data.phoneNumber = phone, data.device = device;
        data.password = password, data.username = username, data.confirmationCode = code;
        data.terms = terms;
        return check("validateCreateUser", data);
    }
    Single<CreateDeviceData> validateCreateDevice(const std::string& id, const std::string& model,
                                                  const std::string& type) override {
        // The id fills two places and the last argument is fixed to true, so a later createDevice
        // entry shows whether the use case sent this checked record or its raw input.
        return check("validateCreateDevice", CreateDeviceData(id, model, id, type, true));
    }
    Single<Device> validateLogout(const Device& d) override {
        return check(std::string("validateLogout") + (d ? ":" + d->deviceId : ""), d);
    }
    Single<ProfileData> validateProfile(const ProfileData& p) override {
        return check("validateProfile", p);
    }
    Single<MetadataData> validateMetadata(const std::string& u, const std::string& k,
                                          const std::string& v) override {
        // An empty user is refused before anything is journalled, so the last entry then belongs
        // to the step before this check. This holds whether or not a refusal is scripted.
        if (u.empty()) return Single<MetadataData>::error(Failure("El username no puede ir vacío"));
        return check("validateMetadata:" + k + "=" + v, MetadataData(u, k, v));
    }
    Single<MetadataQueryData> validateMetadataQuery(const std::string& id, const Text& k) override {
        return check("validateMetadataQuery:" + id + "/" + k.value_or("-"),
                     MetadataQueryData(id, k));
    }
    Single<SendVerificationCodeData> validateSendVerificationCode(const std::string& u) override {
        return check("validateSendVerificationCode", SendVerificationCodeData(u));
    }
    Single<NIPData> validateCreateNIP(const NIPData& n) override {
        return check("validateCreateNIP:" + n.userName.value_or("-"), n);
    }
    Single<ValidateNIPData> validateValidateNIP(const ValidateNIPData& n) override {
        return check("validateValidateNIP:" + n.userName.value_or("-"), n);
    }
    // Goes by the response code and not by `refusal`: a code other than "0" fails with the
    // response's message, or with a general text when it has none. On success only the username
    // and the code are filled in, so the createUser call that follows is journalled as
    // "createUser:ana/4321/-", with no phone.
    Single<CreateUserData> validateOTPTResponse(const ValidateOTPTData& request,
                                                const ValidateOTPTResponse& response) override {
        journal.push_back("validateOTPTResponse");
        if (response.responseCode != "0")
            return Single<CreateUserData>::error(
                Failure(response.responseMessage.value_or("Ocurrió un error interno")));
        CreateUserData data;
        data.username = request.userName;
        data.confirmationCode = request.otp;
        return Single<CreateUserData>::just(data);
    }
    Journal& journal;
    std::optional<std::string> refusal;
};

// The identity backend: each operation answers its scripted value, or fails with the message
// in `failures` under the operation's name.
struct Authenticate final : AuthenticateService {
    explicit Authenticate(Journal& journal) : journal(journal) {}
    // `call` is what the journal gets, arguments included, while `name` is the bare operation used
    // as the key in `failures`. With failures["login"] set, "login:ana/123456" is still journalled
    // and the scripted message is answered. An entry stays in force for later calls until the test
    // removes it.
    template <class T>
    Single<T> reply(const std::string& call, const std::string& name, T value) {
        journal.push_back(call);
        auto found = failures.find(name);
        return answer(found == failures.end() ? Text() : Text(found->second), std::move(value));
    }
    Single<TokenData> login(const std::string& u, const std::string& p, const Text&,
                            const Device& d) override {
        // The scripted token is answered whatever name was typed, which lets a test tell the
        // token's user from the typed one.
        return reply("login:" + u + "/" + p + (d ? "+device" : ""), "login", signInToken);
    }
    Single<TokenData> refreshToken(const TokenData& t, const Device& d) override {
        // The entry shows the token being replaced, not the new one that is answered.
        return reply("refreshToken:" + t.accessToken + (d ? "+device" : ""), "refreshToken",
                     refreshed);
    }
    Single<std::string> userInfo(const TokenData& t, bool complete) override {
        // The short and the complete form have separate texts but share the failure key
        // "userInfo".
        return reply("userInfo:" + t.accessToken + (complete ? "+complete" : ""), "userInfo",
                     complete ? completeUserInfoText : userInfoText);
    }
    Single<std::string> changePassword(const std::string&, const std::string&, const TokenData& t,
                                       const Device&) override {
        // A held request returns before reply(), so it leaves no journal entry and takes no notice
        // of `failures`.
        if (holdChangePassword) {
            // Like an HTTP client, the port alone keeps the pending request.
            auto [pending, emitter] = Single<std::string>::pending();
            // Replaces an emitter held earlier, so just the latest held request can be answered
            // through this field.
            heldAnswer.emplace(emitter);
            return pending;
        }
        return reply<std::string>("changePassword:" + t.accessToken, "changePassword",
                                  R"({"status":"success"})");
    }
    Single<std::string> confirmForgotPassword(const std::string& u, const std::string&,
                                              const std::string&) override {
        return reply<std::string>("confirmForgotPassword:" + u, "confirmForgotPassword",
                                  R"({"status":"success"})");
    }
    Single<ForgotPasswordResponse> forgotPassword(const std::string& u, const Text&,
                                                  const Text&) override {
        ForgotPasswordResponse response;
        response.username = u;
        return reply("forgotPassword:" + u, "forgotPassword", response);
    }
    // A missing username, code or phone is journalled as "-". The answered name is signUpUser and
    // not the one given, so later keys show which of the two the use case goes on with.
    Single<CreateUserResponse> createUser(const Text&, const Text&, const Text&, const Text&,
                                          const Text& phone, const Device&, const Text&,
                                          const Text& username, const Text& code,
                                          const Text&) override {
        CreateUserResponse response;
        response.userName = signUpUser;
        return reply("createUser:" + username.value_or("-") + "/" + code.value_or("-") + "/" +
                         phone.value_or("-"),
                     "createUser", response);
    }
    Single<LogoutResponse> logout(const TokenData& t, const Device& d) override {
        return reply("logout:" + t.accessToken + (d ? "+device" : ""), "logout",
                     LogoutResponse(true));
    }
    Single<CreateDeviceResponse> createDevice(const std::string& id, const std::string&,
                                              const std::string& sivlanId, const std::string&,
                                              bool active) override {
        return reply("createDevice:" + id + "/" + sivlanId + (active ? "/active" : ""),
                     "createDevice", CreateDeviceResponse());
    }
    Single<ProfileData> createProfile(const ProfileData& p) override {
        ProfileData stored;
        // The prefix sets the answered profile apart from the request; a profile without a
        // username answers as "stored-null".
        stored.username = "stored-" + p.username.value_or("null");
        return reply("createProfile", "createProfile", stored);
    }
    Single<MetadataDataResponse> addMetadataToProfile(const std::string& u, const std::string& k,
                                                      const std::string& v,
                                                      const std::optional<TokenData>& t) override {
        MetadataDataResponse response;
        response.value = "stored-" + v;
        // The token is added as "+acc-ana" only when one is given, so the journal shows whether
        // metadata was written with a session or, as during sign-up, without one.
        return reply(
            "addMetadataToProfile:" + u + "/" + k + "=" + v + (t ? "+" + t->accessToken : ""),
            "addMetadataToProfile", response);
    }
    Single<std::string> queryMetadataFromProfile(const std::string& id, const Text& k,
                                                 const TokenData& t) override {
        // A query without a key is journalled with "-" in its place, as in
        // "queryMetadataFromProfile:sid-ana/-+acc-ana".
        return reply<std::string>(
            "queryMetadataFromProfile:" + id + "/" + k.value_or("-") + "+" + t.accessToken,
            "queryMetadataFromProfile", "entries");
    }
    Single<SendVerificationCodeDataResponse> sendVerificationCode(const std::string& u) override {
        return reply("sendVerificationCode:" + u, "sendVerificationCode",
                     SendVerificationCodeDataResponse());
    }
    Single<NIPDataResponse> createNIP(const NIPData& n, const TokenData& t) override {
        // The entry holds user, value and token, as in "createNIP:sid-ana/1234+acc-ana", so one
        // comparison covers everything the call received.
        return reply("createNIP:" + n.userName.value_or("-") + "/" + n.value + "+" + t.accessToken,
                     "createNIP", NIPDataResponse("OK", "NIP guardado correctamente"));
    }
    Single<ValidateNIPDataResponse> validateNIP(const ValidateNIPData& n,
                                                const TokenData& t) override {
        return reply(
            "validateNIP:" + n.userName.value_or("-") + "/" + n.value + "+" + t.accessToken,
            "validateNIP", ValidateNIPDataResponse());
    }

    Journal& journal;
    std::map<std::string, std::string> failures;
    TokenData signInToken = token("ana");
    TokenData refreshed = token("ana", "#refreshed");
    // This id differs from the token's user "ana", so a test can see which of the two a key was
    // built from.
    std::string userInfoText = R"({"username":"sid-ana"})";
    std::string completeUserInfoText = R"({"username":"sid-ana","name":"Ana"})";
    std::string signUpUser = "new-user";
    bool holdChangePassword = false;
    // Filled by a held changePassword; the test settles that request through it.
    std::optional<Single<std::string>::Emitter> heldAnswer;
};

struct Otp final : OTPService {
    explicit Otp(Journal& journal) : journal(journal) {}
    Single<GenerateOTPTResponse> sendOTPRequest(const std::string& mdn) override {
        journal.push_back("sendOTPRequest:" + mdn);
        return Single<GenerateOTPTResponse>::just(codeAnswer);
    }
    // Forwards to the text overload, so both forms leave the same journal entry.
    Single<GenerateOTPTResponse> sendOTPRequest(const GenerateOTPTData& data) override {
        return sendOTPRequest(data.mdn);
    }
    Single<ValidateOTPTResponse> validateOTP(const ValidateOTPTData& data) override {
        journal.push_back("validateOTP:" + data.mdn + "/" + data.otp);
        return Single<ValidateOTPTResponse>::just(validation);
    }
    Journal& journal;
    GenerateOTPTResponse codeAnswer;
    // Left as it is, this answer is refused by validateOTPTResponse; a test that wants the code
    // accepted must set responseCode to "0".
    ValidateOTPTResponse validation;
};

// The six fakes over one journal and the use case built from them.
struct Ports {
    // Declared first because members are built in this order and the fakes below keep a reference
    // to it. A copy of Ports would share the fakes, which go on writing to the original's journal,
    // so pass it by reference.
    Journal journal;
    std::shared_ptr<Validation> validation = std::make_shared<Validation>(journal);
    std::shared_ptr<Authenticate> backend = std::make_shared<Authenticate>(journal);
    std::shared_ptr<Tokens> tokens = std::make_shared<Tokens>(journal);
    std::shared_ptr<Jwt> jwt = std::make_shared<Jwt>();
    std::shared_ptr<Otp> otp = std::make_shared<Otp>(journal);
    std::shared_ptr<Storage> storage = std::make_shared<Storage>(journal);

    // Each call builds a new use case over the same fakes, so a token saved through one story is
    // there for the next.
    std::shared_ptr<LoginUserStory> story() const {
        return std::make_shared<LoginUserStory>(validation, backend, tokens, jwt, otp, storage);
    }
};

}  // namespace tarvo::login::fake
