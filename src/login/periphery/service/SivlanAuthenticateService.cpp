/*
 * Turns each login operation into one HTTP request and hands it to the request frame, together
 * with a function that makes the result from the answer. Bodies are either records written as JSON
 * or hand-built text with escaped values, and the headers depend on which of the two gateways is
 * addressed. Answers are read as records, passed on as text, or replaced by a fixed result where
 * the backend normally sends an empty object. URLs and the gateway key are copied at construction,
 * so installing another environment later does not change an existing service.
 */
#include "login/periphery/service/SivlanAuthenticateService.hpp"

#include <utility>

#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/text/Utf16.hpp"
#include "login/model/ChangePasswordDataChild.hpp"
#include "login/model/CreateDeviceDataChild.hpp"
#include "login/model/CreateUserDataChild.hpp"
#include "login/model/ForgotPasswordDataChid.hpp"
#include "login/model/LoginCredentialsNewPasswordChild.hpp"
#include "login/model/MetadataDataChild.hpp"
#include "login/model/ValidNipLocalResponse.hpp"
#include "login/model/ValidateNIPDataChild.hpp"
#include "login/periphery/service/CryptoUtilService.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

namespace record = foundation::record;
using foundation::json::escaped;
using platform::HttpResponse;
using platform::json;
using platform::printError;
using platform::printLine;

constexpr char kJson[] = "application/json";
// Handed to the callers of changePassword and confirmForgotPassword in place of the backend's own
// body.
constexpr char kSuccess[] = R"({"status":"success"})";
// What the backends answer to a write that went through.
constexpr char kEmptyAnswer[] = "{ }";

// The query goes out in its form encoding: a blank as "+". In a percent-encoded text every
// "%" starts an escape, so "%20" is always an encoded blank.
std::string blanksAsPlus(std::string url) {
    // "a%20b%20c" becomes "a+b%20c" and then "a+b+c"; each search resumes just past the plus sign
    // it wrote. An encoded percent sign stays whole: "%2520" contains no "%20". The text must
    // already be encoded when it gets here.
    for (auto at = url.find("%20"); at != std::string::npos; at = url.find("%20", at + 1)) {
        url.replace(at, 3, "+");
    }
    return url;
}

// An answer handed on as text: bytes that are not UTF-8 become U+FFFD.
std::string text(const HttpResponse& response) {
    return foundation::text::toWellFormedUtf8(response.body);
}

// The device's JSON object, or null.
std::string deviceJson(const AuthenticateService::Device& device) {
    return device ? record::write(*device) : "null";
}

// Prints the line of an accepted answer that is not the empty object the backend usually sends.
void noteUnexpected(std::string_view operation, const std::string& body) {
    // The comparison is exact, so even "{}" without the blank counts as unexpected. That only adds
    // an error line: the operation still succeeds.
    if (body != kEmptyAnswer) {
        printError("Respuesta no esperada de {}:{}", platform::shown(operation), json(body));
    }
}

// The refresh-token grant: alone, or added inside the device's object.
std::string refreshBody(const AuthenticateService::Device& device, const std::string& refresh) {
    // The grant text carries the closing brace for both forms. With the device {"id":"a"} and the
    // token r1 the result is {"id":"a","grant_type":"refresh_token", "refresh_token": "r1"};
    // without a device it is the same object minus the id. The comma put after the device's fields
    // presumes that its record writes at least one.
    const std::string grant =
        R"("grant_type":"refresh_token", "refresh_token": ")" + escaped(refresh) + "\"}";
    if (!device) return "{" + grant;
    std::string body = record::write(*device);
    body.pop_back();  // the object's closing brace, which the grant brings back
    return body + "," + grant;
}


}  // namespace

// Fails with LoginModule's IllegalStateException failure when no environment is installed, so this
// constructor can be used only after the module has been started.
SivlanAuthenticateService::SivlanAuthenticateService()
    : SivlanAuthenticateService(LoginModule::environment()) {}

SivlanAuthenticateService::SivlanAuthenticateService(std::string baseUrl)
    : SivlanAuthenticateService(std::move(baseUrl), LoginModule::environment()) {}

// The pointer is copied here, not moved: the URL next to it is read through the same pointer, and
// C++ does not fix the order in which the two arguments are evaluated. It must not be null.
SivlanAuthenticateService::SivlanAuthenticateService(
    std::shared_ptr<const LoginEnvironment> environment)
    : SivlanAuthenticateService(environment->config.identity.url(""), environment) {}

// A caller's baseUrl replaces the identity gateway's address only. The metadata and PIN address,
// the key, the HTTP client and the dispatcher still come from the environment, which must not be
// null.
SivlanAuthenticateService::SivlanAuthenticateService(
    std::string baseUrl, std::shared_ptr<const LoginEnvironment> environment)
    : baseUrl_(std::move(baseUrl)),
      gatewayUrl_(environment->config.metadataAndPin.url("")),
      apiKey_(environment->config.apiGatewayKey),
      frame_(environment->httpClient, environment->applicationDispatcher) {}

// Builds the request without sending it. `bearer` may be null, which leaves out the Authorization
// header; its token is copied into the header text, so the pointer has to stay valid only during
// this call. Content-Type is added only along with a body, so the GET requests carry just Accept
// besides their credentials.
IdentityCall SivlanAuthenticateService::call(std::string operation, std::string method,
                                             std::string url, Gateway gateway,
                                             const TokenData* bearer,
                                             std::optional<std::string> body) const {
    IdentityCall c{std::move(operation), {}, false};
    c.request.method = std::move(method);
    c.request.url = std::move(url);
    if (bearer) c.request.headers.push_back({"Authorization", "Bearer " + bearer->accessToken});
    if (gateway == Gateway::Identity) c.request.headers.push_back({"x-api-key", apiKey_});
    c.request.headers.push_back({"Accept", kJson});
    if (body) {
        c.request.headers.push_back({"Content-Type", kJson});
        c.request.body = std::move(*body);
    }
    return c;
}

// Passes no bearer token. Operations that need both the gateway key and a token, such as
// changePassword and logout, therefore use call() directly.
IdentityCall SivlanAuthenticateService::identityPost(std::string operation, const std::string& path,
                                                     std::string body) const {
    return call(std::move(operation), "POST", baseUrl_ + path, Gateway::Identity, nullptr,
                std::move(body));
}

// A null `bearer` sends the request without an Authorization header, which addMetadataToProfile
// relies on when it has no token.
IdentityCall SivlanAuthenticateService::gatewayPost(std::string operation, const std::string& path,
                                                    std::string body,
                                                    const TokenData* bearer) const {
    return call(std::move(operation), "POST", gatewayUrl_ + path, Gateway::MetadataAndPin, bearer,
                std::move(body));
}

AuthenticateService::Single<TokenData> SivlanAuthenticateService::login(const std::string& username,
                                                                        const std::string& password,
                                                                        const Text& newPassword,
                                                                        const Device& device) {
    // Login and refreshToken post to the same path, so the body alone tells the backend which of
    // the two is wanted.
    const auto body =
        record::write(LoginCredentialsNewPasswordChild(username, password, newPassword, device));
    return frame_.start<TokenData>(identityPost("login", "/tarvoID/oauth2/token", body),
                                   IdentityRequestFrame::jsonBody<TokenDataChild>);
}

AuthenticateService::Single<TokenData> SivlanAuthenticateService::refreshToken(
    const TokenData& token, const Device& device) {
    std::string body = refreshBody(device, token.refreshToken.value_or("null"));
    printLine("MY JSON REFRESH: {}", json(body));
    return frame_.start<TokenData>(
        identityPost("refreshToken", "/tarvoID/oauth2/token", std::move(body)),
        [previous = token.refreshToken](const HttpResponse& response) {
            auto fresh = IdentityRequestFrame::jsonBody<TokenDataChild>(response);
            // An answer may bring no new refresh token, or an empty one. The earlier one is then
            // kept, as the caller would otherwise have nothing to refresh with next time: r1 stays
            // r1 without a new value and becomes r2 when r2 arrives. It is captured by copy
            // because `token` is a reference that may be gone when the answer comes.
            if (!fresh.refreshToken || fresh.refreshToken->empty()) fresh.refreshToken = previous;
            return fresh;
        });
}

AuthenticateService::Single<std::string> SivlanAuthenticateService::userInfo(const TokenData& token,
                                                                             bool complete) {
    const std::string url = baseUrl_ + (complete ? "/tarvoID/oauth2/userinfo?type=complete"
                                                 : "/tarvoID/oauth2/userinfo");
    // The host's address and the library's own path: nothing of the user in it.
    printLine("uri:{}", platform::madeUrl(url));
    auto c = call("userInfo", "GET", url, Gateway::Identity, &token, std::nullopt);
    // Only userInfo turns this flag on. It has to be set before the call is moved into the frame.
    c.mapsEveryFailure = true;
    return frame_.start<std::string>(std::move(c), text);
}

AuthenticateService::Single<std::string> SivlanAuthenticateService::changePassword(
    const std::string& previousPassword, const std::string& newPassword, const TokenData& token,
    const Device& device) {
    // The access token goes out twice, in this body and in the Authorization header. The three
    // texts are escaped inside their quotes, while the device is inserted without quotes because
    // deviceJson already returns an object or the literal null.
    const std::string body = R"({"previousPassword":")" + escaped(previousPassword) +
                             R"(","newPassword":")" + escaped(newPassword) +
                             R"(","accessToken":")" + escaped(token.accessToken) +
                             R"(","device":)" + deviceJson(device) + "}";
    return frame_.start<std::string>(call("changePassword", "POST", baseUrl_ + "/changePassword",
                                          Gateway::Identity, &token, body),
                                     [](const HttpResponse& response) {
                                         noteUnexpected("changePassword", response.body);
                                         // The caller gets the fixed success text whatever the
                                         // body was; an unusual body shows up only in the log.
                                         return std::string(kSuccess);
                                     });
}

AuthenticateService::Single<std::string> SivlanAuthenticateService::confirmForgotPassword(
    const std::string& username, const std::string& password, const std::string& confirmationCode) {
    const std::string body = R"({"username":")" + escaped(username) + R"(","password":")" +
                             escaped(password) + R"(","confirmationCode":")" +
                             escaped(confirmationCode) + "\"}";
    return frame_.start<std::string>(
        identityPost("confirmForgotPassword", "/confirmForgotPassword", body),
        [](const HttpResponse& response) {
            noteUnexpected("confirPasswordResponse", response.body);
            return std::string(kSuccess);
        });
}

AuthenticateService::Single<ForgotPasswordResponse> SivlanAuthenticateService::forgotPassword(
    const std::string& username, const Text& question, const Text& answer) {
    const auto body = record::write(ForgotPasswordDataChid(username, question, answer));
    return frame_.start<ForgotPasswordResponse>(
        identityPost("forgotPassword", "/forgotPassword", body), [](const HttpResponse& response) {
            // Printed before the strict read, so the answer's line is in the log even when reading
            // it throws.
            printLine("QUITAR:{}", json(response.body));
            return record::read<ForgotPasswordResponseChild>(response.body, record::Mode::Strict);
        });
}

AuthenticateService::Single<CreateUserResponse> SivlanAuthenticateService::createUser(
    const Text& name, const Text& fathersName, const Text& mothersName, const Text& emailAddress,
    const Text& phoneNumber, const Device& device, const Text& password, const Text& username,
    const Text& confirmationCode, const Text& terms) {
    const auto body =
        record::write(CreateUserDataChild(name, fathersName, mothersName, emailAddress, phoneNumber,
                                          device, password, username, confirmationCode, terms));
    printLine("{}", json(body));
    return frame_.start<CreateUserResponse>(
        identityPost("createUser", "/createUser", body), [](const HttpResponse& response) {
            printLine("QUITAR:{}", json(response.body));
            return record::read<CreateUserResponseChild>(response.body, record::Mode::Strict);
        });
}

AuthenticateService::Single<LogoutResponse> SivlanAuthenticateService::logout(
    const TokenData& token, const Device& device) {
    // A missing device becomes an empty object here, not the null that changePassword sends, so
    // the request body is an object either way.
    std::string body = device ? record::write(*device) : "{}";
    printLine("tokenData:{}", token.refreshToken);
    // The line shows an absent device as absent, not as the "{}" that is sent. It must stay ahead
    // of the call below, which moves `body` away.
    printLine("device:{}", device ? std::optional(json(body)) : std::nullopt);
    return frame_.start<LogoutResponse>(call("logout", "POST", baseUrl_ + "/tarvoID/oauth2/revoke",
                                             Gateway::Identity, &token, std::move(body)),
                                        [](const HttpResponse& response) {
                                            noteUnexpected("logout", response.body);
                                            // Success is reported for whatever body arrives, as
                                            // the answer's content is only compared for the log.
                                            return LogoutResponseChild(true);
                                        });
}

AuthenticateService::Single<CreateDeviceResponse> SivlanAuthenticateService::createDevice(
    const std::string& deviceId, const std::string& model, const std::string& sivlanId,
    const std::string& type, bool active) {
    const auto body = record::write(CreateDeviceDataChild(deviceId, model, sivlanId, type, active));
    return frame_.start<CreateDeviceResponse>(
        identityPost("createDevice", "/event/device", body),
        IdentityRequestFrame::jsonBody<CreateDeviceResponseChild>);
}

AuthenticateService::Single<ProfileData> SivlanAuthenticateService::createProfile(
    const ProfileData& profile) {
    const auto body = record::write(profile);
    printLine("{}", json(body));
    return frame_.start<ProfileData>(
        identityPost("createProfile", "/profile", body), [](const HttpResponse& response) {
            printLine("response_createProfile:{}", json(response.body));
            auto stored = record::read<ProfileDataChild>(response.body, record::Mode::Lenient);
            // The person's identity id, alone on its line: nothing around it says what it is.
            printLine("{}", stored.sivlanId);
            return stored;
        });
}

AuthenticateService::Single<MetadataDataResponse> SivlanAuthenticateService::addMetadataToProfile(
    const std::string& username, const std::string& key, const std::string& value,
    const std::optional<TokenData>& token) {
    const auto body = record::write(MetadataDataChild(username, key, value));
    // Without a token the pointer is null and no Authorization header is added. Otherwise it
    // points into the caller's optional, which is enough because the header text is built before
    // gatewayPost returns.
    return frame_.start<MetadataDataResponse>(
        gatewayPost("addMetadataToProfile", "/metadata", body, token ? &*token : nullptr),
        IdentityRequestFrame::jsonBody<MetadataDataResponseChild>);
}

AuthenticateService::Single<std::string> SivlanAuthenticateService::queryMetadataFromProfile(
    const std::string& sivlanId, const Text& key, const TokenData& token) {
    std::string url = gatewayUrl_ + "/metadata?sivlanId=" + platform::percentEncode(sivlanId);
    // A missing or empty key leaves the parameter out instead of sending "&key=" with nothing
    // after it. For the id "ab" and the key "x y" the query is "sivlanId=ab&key=x%20y", which
    // blanksAsPlus turns into "sivlanId=ab&key=x+y" for the request; the log line shows the first
    // form.
    if (key && !key->empty()) url += "&key=" + platform::percentEncode(*key);
    printLine("Peticion:{}", url);
    return frame_.start<std::string>(call("queryMetadataFromProfile", "GET", blanksAsPlus(url),
                                          Gateway::MetadataAndPin, &token, std::nullopt),
                                     text);
}

AuthenticateService::Single<SendVerificationCodeDataResponse>
SivlanAuthenticateService::sendVerificationCode(const std::string& username) {
    const std::string body = R"({"username":")" + escaped(username) + "\"}";
    return frame_.start<SendVerificationCodeDataResponse>(
        identityPost("sendVerificationCode", "/resendConfirmationCode", body),
        IdentityRequestFrame::jsonBody<SendVerificationCodeDataResponseChild>);
}

AuthenticateService::Single<NIPDataResponse> SivlanAuthenticateService::createNIP(
    const NIPData& nip, const TokenData& token) {
    const auto body = record::write(NIPDataChild(nip.userName, CryptoUtilService().md5(nip.value)));
    printLine("{}", json(body));
    return frame_.start<NIPDataResponse>(
        gatewayPost("createNIP", "/nip", body, &token), [](const HttpResponse& response) {
            printLine("createNIP_response:{}", json(response.body));
            // Only the exact text "{ }" means the PIN was stored. Any other body, "{}" included,
            // gives a response with the status ERROR, which reaches the caller as a normal value
            // and not as a failure. Both returns must keep the same type, since the lambda's
            // return type is deduced from them.
            if (response.body == kEmptyAnswer) {
                return NIPDataResponseChild("OK", "NIP guardado correctamente");
            }
            return NIPDataResponseChild("ERROR", "Huno un error al guardar el NIP");
        });
}

AuthenticateService::Single<ValidateNIPDataResponse> SivlanAuthenticateService::validateNIP(
    const ValidateNIPData& nip, const TokenData& token) {
    // The PIN value is put through the same md5 step as in createNIP, so both operations send it
    // in the same form; changing one means changing the other.
    const auto body =
        record::write(ValidateNIPDataChild(nip.userName, CryptoUtilService().md5(nip.value)));
    printLine("{}", json(body));
    return frame_.start<ValidateNIPDataResponse>(
        gatewayPost("validateNIP", "/nip/validate", body, &token),
        [](const HttpResponse& response) {
            // The answer is read into a local record first, and only its success flag is passed
            // on. A rejected PIN is thus a normal response holding that flag, while an answer that
            // cannot be read throws from jsonBody.
            const auto checked = IdentityRequestFrame::jsonBody<ValidNipLocalResponse>(response);
            return ValidateNIPDataResponseChild(checked.success);
        });
}

}  // namespace tarvo::login
