/*
 * Drives the identity client against a mock backend and compares what is sent, what is answered
 * and what is printed. Each test body goes through run, and an operation returns a stream that
 * valueOf, failureOf or settle carries to its end; checks on the last request or the log come
 * after that. The mock answers from its own state, so earlier sign-ups, PINs and passwords in a
 * test shape later answers, unless an answer is scripted for the path beforehand. Log checks
 * expect hidden texts where the caller still gets the readable value.
 */
#include "login/periphery/service/SivlanAuthenticateService.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PeripheryFixture.hpp"
#include "login/model/NIPDataChild.hpp"
#include "login/model/ValidateNIPDataChild.hpp"
#include "login/periphery/service/SivlanTokenManagementService.hpp"
#include "platform/FailingHttpClient.hpp"

namespace tarvo::login::testing {
namespace {

using tarvo::testing::FailingHttpClient;
using mockbackend::Answer;
using mockbackend::IdentityRoutes;
using mockbackend::RecordedRequest;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class IdentityClientTest : public PeripheryFixture {
  protected:
    // A live token of the mock's demo user.
    TokenData signIn(SivlanAuthenticateService& client) {
        // The last two arguments are the new password and the device, which go out as null in the
        // body. The stream is carried to its end here, so the sign-in request is already recorded
        // when this returns.
        return valueOf(client.login("demo.user", "Secreto123", std::nullopt, nullptr));
    }

    // Sets three of the nine device fields; the six left unset go out as the nulls in kNullDevice.
    // Tests that send a device compare against these three values followed by that text.
    static std::shared_ptr<DeviceData> device() {
        return std::make_shared<DeviceData>("d1", "m1", "phone");
    }

    // The request's own headers, in the order sent (the transport adds others).
    static std::vector<std::string> ownHeaders(const RecordedRequest& request) {
        // Keeps the order of the request and drops other headers, so a Host header from the
        // transport, for example, cannot break a comparison. Names are matched in their exact
        // letter case.
        std::vector<std::string> names;
        for (const auto& name : request.headerNames()) {
            if (name == "Authorization" || name == "x-api-key" || name == "Accept" ||
                name == "Content-Type") {
                names.push_back(name);
            }
        }
        return names;
    }

    // Returns a copy of the newest request, or a default one when nothing has been recorded, so a
    // check on it fails with a readable difference instead of reading from an empty list.
    RecordedRequest lastRequest() {
        auto all = backend.requests();
        return all.empty() ? RecordedRequest() : all.back();
    }
};

struct Shape {
    const char* name;
    std::function<void(SivlanAuthenticateService&, const TokenData&)> call;
    const char* method;
    const char* path;
    const char* query;
    std::vector<std::string> headers;
    // An empty text means the body is not compared, which fits the GET rows and the password
    // change, whose body has a test of its own.
    std::string body;
};

// The lists are compared in order and in full. Identity posts carry the key, bearer posts put
// Authorization in front of it, and gateway posts send Authorization without the key.
const std::vector<std::string> kIdentityPost = {"x-api-key", "Accept", "Content-Type"};
const std::vector<std::string> kBearerPost = {"Authorization", "x-api-key", "Accept",
                                              "Content-Type"};
const std::vector<std::string> kGatewayPost = {"Authorization", "Accept", "Content-Type"};
// Written without braces, so the text can be joined both to a body that holds the device fields at
// its top level and to one that nests them under "device".
const char* const kNullDevice =
    R"("appId":null,"evidenceId":null,"externalId":null,"latitude":null,"longitude":null,"msisdn":null)";

// Every operation checked against the mock's request log: method, path, query as sent,
// headers in order and body. Values holding quotes are escaped in every body.
TEST_F(IdentityClientTest, EveryOperationSendsItsRequest) {
    // Bodies are compared character by character, so the blanks in the refresh rows count. A
    // refresh with a device puts the device's fields at the top level, before grant_type. In the
    // metadata query "a b/c+%20" becomes "a+b%2Fc%2B%2520": the blank turns into a plus sign, the
    // slash into %2F, the real plus sign into %2B and the percent sign into %25, so the text %20
    // is not taken for a blank.
    std::vector<Shape> shapes = {
        {"login",
         [](auto& c, auto&) { c.login("demo.user", "s3cr3t\"pass", std::nullopt, nullptr); },
         "POST", "/dev/tarvoID/oauth2/token", "", kIdentityPost,
         R"({"username":"demo.user","password":"s3cr3t\"pass","newPassword":null,"device":null})"},
        {"refresh without device", [](auto& c, auto& t) { c.refreshToken(t, nullptr); }, "POST",
         "/dev/tarvoID/oauth2/token", "", kIdentityPost,
         R"({"grant_type":"refresh_token", "refresh_token": "refresh-demo.user-1"})"},
        {"refresh with device", [](auto& c, auto& t) { c.refreshToken(t, device()); }, "POST",
         "/dev/tarvoID/oauth2/token", "", kIdentityPost,
         std::string(R"({"deviceId":"d1","model":"m1","type":"phone",)") + kNullDevice +
             R"(,"grant_type":"refresh_token", "refresh_token": "refresh-demo.user-1"})"},
        {"user info",
         [](auto& c, auto& t) { c.userInfo(t, false); },
         "GET",
         "/dev/tarvoID/oauth2/userinfo",
         "",
         {"Authorization", "x-api-key", "Accept"},
         ""},
        {"user info complete",
         [](auto& c, auto& t) { c.userInfo(t, true); },
         "GET",
         "/dev/tarvoID/oauth2/userinfo",
         "type=complete",
         {"Authorization", "x-api-key", "Accept"},
         ""},
        {"change password",
         [](auto& c, auto& t) { c.changePassword("OldPass77", "NuevoSecreto9", t, nullptr); },
         "POST", "/dev/changePassword", "", kBearerPost, ""},
        {"confirm forgot password",
         [](auto& c, auto&) { c.confirmForgotPassword("demo.user", "s3cr3t\"pass", "482913"); },
         "POST", "/dev/confirmForgotPassword", "", kIdentityPost,
         R"({"username":"demo.user","password":"s3cr3t\"pass","confirmationCode":"482913"})"},
        {"forgot password",
         [](auto& c, auto&) { c.forgotPassword("demo.user", std::nullopt, std::nullopt); }, "POST",
         "/dev/forgotPassword", "", kIdentityPost,
         R"({"username":"demo.user","question":null,"answer":null})"},
        {"confirm sign-up",
         [](auto& c, auto&) {
             // The username is the eighth argument and the code the ninth; the empty braces are
             // absent values and go out as null. The body's keys follow the argument order, so
             // swapping two arguments would show up in the text.
             c.createUser({}, {}, {}, {}, {}, nullptr, {}, "new.user", "482913", {});
         },
         "POST", "/dev/createUser", "", kIdentityPost,
         R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,"phoneNumber":null,"device":null,"password":null,"username":"new.user","confirmationCode":"482913","terms":null})"},
        {"logout", [](auto& c, auto& t) { c.logout(t, nullptr); }, "POST",
         "/dev/tarvoID/oauth2/revoke", "", kBearerPost, "{}"},
        {"create device",
         [](auto& c, auto&) { c.createDevice("d1", "m\"1", "id-1", "phone", false); }, "POST",
         "/dev/event/device", "", kIdentityPost,
         R"({"deviceId":"d1","model":"m\"1","sivlanId":"id-1","type":"phone","active":false})"},
        {"metadata without token",
         [](auto& c, auto&) { c.addMetadataToProfile("id-demo.user", "k", "v", std::nullopt); },
         "POST",
         "/dev/metadata",
         "",
         {"Accept", "Content-Type"},
         R"({"username":"id-demo.user","key":"k","value":"v"})"},
        {"metadata with token",
         [](auto& c, auto& t) { c.addMetadataToProfile("id-demo.user", "k", "v", t); }, "POST",
         "/dev/metadata", "", kGatewayPost, R"({"username":"id-demo.user","key":"k","value":"v"})"},
        {"metadata query: a blank goes out as a plus sign, anything else percent-encoded",
         [](auto& c, auto& t) { c.queryMetadataFromProfile("id demo&x=1", "a b/c+%20", t); },
         "GET",
         "/dev/metadata",
         "sivlanId=id+demo%26x%3D1&key=a+b%2Fc%2B%2520",
         {"Authorization", "Accept"},
         ""},
        {"metadata query without key",
         [](auto& c, auto& t) { c.queryMetadataFromProfile("id-demo.user", "", t); },
         "GET",
         "/dev/metadata",
         "sivlanId=id-demo.user",
         {"Authorization", "Accept"},
         ""},
        {"verification code", [](auto& c, auto&) { c.sendVerificationCode("demo\"user"); }, "POST",
         "/dev/resendConfirmationCode", "", kIdentityPost, R"({"username":"demo\"user"})"},
        {"create PIN", [](auto& c, auto& t) { c.createNIP(NIPDataChild(std::nullopt, "8642"), t); },
         "POST", "/dev/nip", "", kGatewayPost, R"({"username":null,"value":"8642"})"},
        {"validate PIN",
         [](auto& c, auto& t) { c.validateNIP(ValidateNIPDataChild("id-demo.user", "8642"), t); },
         "POST", "/dev/nip/validate", "", kGatewayPost,
         R"({"sivlanId":"id-demo.user","nip":"8642"})"},
    };
    run([&] {
        SivlanAuthenticateService client;
        const TokenData token = signIn(client);
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            // Cleared before the call, because the wait below ends as soon as a request is
            // recorded and would otherwise be satisfied by an earlier one.
            backend.clearRequests();
            shape.call(client, token);
            ASSERT_TRUE(queue->runUntil([&] { return !backend.requests().empty(); }));
            const auto request = lastRequest();
            EXPECT_EQ(request.method, shape.method);
            EXPECT_EQ(request.path, shape.path);
            EXPECT_EQ(request.query, shape.query);
            EXPECT_THAT(ownHeaders(request), ElementsAreArray(shape.headers));
            if (!shape.body.empty()) {
                EXPECT_EQ(request.body, shape.body);
            }
            // The ordered list above already settles whether the header is there; this adds its
            // value for the rows that send one.
            if (request.header("Authorization")) {
                EXPECT_EQ(*request.header("Authorization"), "Bearer " + token.accessToken);
            }
        }
    });
}

TEST_F(IdentityClientTest, ChangePasswordCarriesTheTokenAndEscapesThePasswords) {
    run([&] {
        SivlanAuthenticateService client;
        const TokenData token = signIn(client);
        // The old password has to be the one the demo user signs in with, since the mock really
        // changes it and the last step signs in with the new one. The body is checked here because
        // it holds the token of this sign-in, which a constant in the table could not.
        EXPECT_EQ(valueOf(client.changePassword("Secreto123", "s3cr3t\"pass", token, device())),
                  R"({"status":"success"})");
        EXPECT_EQ(
            lastRequest().body,
            R"({"previousPassword":"Secreto123","newPassword":"s3cr3t\"pass","accessToken":")" +
                token.accessToken + R"(","device":{"deviceId":"d1","model":"m1","type":"phone",)" +
                kNullDevice + "}}");
        // The new password now signs in.
        valueOf(client.login("demo.user", "s3cr3t\"pass", std::nullopt, nullptr));
    });
}

TEST_F(IdentityClientTest, SessionOperationsAnswerTheBackendsValues) {
    run([&] {
        SivlanAuthenticateService client;
        const TokenData token = signIn(client);
        EXPECT_EQ(token.tokenType, "Bearer");

        // A refresh answer without "refresh_token" keeps the old one; a new one replaces it.
        backend.script(
            "POST", "/dev/tarvoID/oauth2/token",
            Answer::json(
                200,
                R"({"access_token":"a.b.c","expires_in":5,"id_token":"i","token_type":"Bearer"})"));
        // The scripted answer lacks the key, so the client has to fill in the token that was
        // passed to it.
        EXPECT_EQ(valueOf(client.refreshToken(token, nullptr)).refreshToken, token.refreshToken);
        // An empty refresh_token counts as a missing one: the answer holds "" and the earlier
        // token is still kept.
        backend.script(
            "POST", "/dev/tarvoID/oauth2/token",
            Answer::json(
                200,
                R"({"access_token":"a.b.c","expires_in":5,"id_token":"i","refresh_token":"","token_type":"Bearer"})"));
        EXPECT_EQ(valueOf(client.refreshToken(token, nullptr)).refreshToken, token.refreshToken);

        EXPECT_THAT(valueOf(client.userInfo(token, true)), HasSubstr("XEXX010101HNEXXXA4"));
        // Made of the host's settings and the library's own path: the line shows it.
        EXPECT_TRUE(log->contains("uri:" + backend.baseUrl() +
                                  "/dev/tarvoID/oauth2/userinfo?type=complete"));

        // The PIN is stored before the two checks that follow: 8642 is then valid and 0000 is not.
        // A wrong PIN arrives as a value with isValid false, not as a failure.
        EXPECT_EQ(valueOf(client.createNIP(NIPDataChild("id-demo.user", "8642"), token)).status,
                  "OK");
        EXPECT_TRUE(valueOf(client.validateNIP(ValidateNIPDataChild("id-demo.user", "8642"), token))
                        .isValid);
        EXPECT_FALSE(
            valueOf(client.validateNIP(ValidateNIPDataChild("id-demo.user", "0000"), token))
                .isValid);
        // Any answer but "{ }" means the PIN was not stored; still a value, not a failure.
        EXPECT_EQ(valueOf(client.createNIP(NIPDataChild("nobody", "8642"), token)).message,
                  "Huno un error al guardar el NIP");

        // The query below reads back what is written here, so the write has to be finished first.
        const auto written =
            valueOf(client.addMetadataToProfile("id-demo.user", "color", "azul", token));
        EXPECT_TRUE(written.active);
        EXPECT_EQ(valueOf(client.queryMetadataFromProfile("id-demo.user", "color", token)),
                  R"({"sivlanId":"id-demo.user","metadata":[{"key":"color","value":"azul"}]})");

        EXPECT_EQ(valueOf(client.createDevice("d1", "m1", "id-1", "phone", true)).idSivlan, "id-1");
        EXPECT_EQ(valueOf(client.sendVerificationCode("demo.user")).deliveryMedium, "SMS");
        EXPECT_EQ(valueOf(client.forgotPassword("demo.user", std::nullopt, std::nullopt)).username,
                  "demo.user");
        EXPECT_EQ(valueOf(client.confirmForgotPassword("demo.user", "NuevoSecreto9", "123456")),
                  R"({"status":"success"})");
        // The mock took 123456 just before and refuses 482913. The refusal reaches the caller as
        // the sentence of the error table, not as the backend's text.
        EXPECT_EQ(failureOf(client.confirmForgotPassword("demo.user", "NuevoSecreto9", "482913")),
                  "Codigo incorrecto");
    });
}

TEST_F(IdentityClientTest, AcceptedAnswersOtherThanTheEmptyObjectAreNotedAndSucceed) {
    run([&] {
        SivlanAuthenticateService client;
        const TokenData token = signIn(client);
        // "{ }", with one blank, is the expected body. "{}" and an empty body give the same
        // success but add the note, so the blank in the first text matters.
        for (const char* body : {"{ }", "{}", ""}) {
            SCOPED_TRACE(body);
            // Without this, the note written for "{}" would also satisfy the check for the empty
            // body.
            log.log().clear();
            backend.script("POST", "/dev/tarvoID/oauth2/revoke", Answer::json(200, body));
            EXPECT_TRUE(valueOf(client.logout(token, nullptr)).success);
            EXPECT_EQ(log->contains("Respuesta no esperada de logout:"),
                      std::string(body) != "{ }");
        }
        // These lines come from the last pass, as the log is cleared at the start of a pass and
        // not after the loop. An absent device is printed as null.
        EXPECT_TRUE(log->contains("tokenData:" + hidden(*token.refreshToken)));
        EXPECT_TRUE(log->contains("device:null"));
    });
}

TEST_F(IdentityClientTest, SignUpAndProfileMaskWhatTheyPrint) {
    run([&] {
        SivlanAuthenticateService client;
        // Leaves "ana" registered in the mock, which the repeated sign-up below needs in order to
        // be refused.
        const auto created = valueOf(client.createUser("Ana", {}, {}, "ana@example.test", {},
                                                       nullptr, "Secreto123", "ana", {}, "true"));
        EXPECT_EQ(created.userName, "ana");
        EXPECT_TRUE(log->contains(R"("password":")" + hidden("Secreto123") + "\""));
        EXPECT_EQ(
            failureOf(client.createUser({}, {}, {}, {}, {}, nullptr, "Secreto123", "ana", {}, {})),
            "El usuario ya se encuentra registrado");

        // Scripted, because "ana" is taken by now and the mock's own answer would be a refusal.
        // The caller gets the temporary password readable, while the printed line hides it and the
        // user name.
        backend.script("POST", "/dev/createUser",
                       Answer::json(200, R"({"userName":"ana","temporalPassword":"TmpPass77"})"));
        EXPECT_EQ(valueOf(client.createUser({}, {}, {}, {}, {}, nullptr, {}, "ana", {}, {}))
                      .temporalPassword,
                  "TmpPass77");
        EXPECT_TRUE(log->contains(R"(QUITAR:{"userName":")" + hidden("ana") +
                                  R"(","temporalPassword":")" + hidden("TmpPass77") + R"("})"));

        ProfileDataChild profile;
        profile.username = "ana";
        profile.curp = "XEXX010101HNEXXXA4";
        profile.rfc = "RFCX800101AB1";
        profile.profileImage = "fotoBase64Secreta";
        // The profile's CURP goes out readable in the request but hidden in the log, and both are
        // checked against the same value. The identity id follows from the user name: "ana" gives
        // "id-ana".
        const auto stored = valueOf(client.createProfile(profile));
        EXPECT_EQ(stored.sivlanId, "id-ana");
        EXPECT_EQ(stored.curp, "XEXX010101HNEXXXA4");
        EXPECT_EQ(lastRequest().header("Authorization"), std::nullopt);
        EXPECT_THAT(lastRequest().body, HasSubstr(R"("CURP":"XEXX010101HNEXXXA4")"));
        EXPECT_TRUE(log->contains(R"("CURP":")" + hidden("XEXX010101HNEXXXA4") + "\""));
        // The new profile's identity id, on a line of its own, shows its length and hash only.
        EXPECT_FALSE(log->contains("id-ana"));
        EXPECT_THAT(log->lines(), ::testing::Contains(hidden("id-ana")));
    });
}

// One scripted answer and three things to observe. The message is searched for as a part of the
// failure's text, while the logged text must equal a whole line and the cause must match in full.
struct FailureCase {
    const char* name;
    Answer answer;
    std::string message;
    std::string logged;  // one whole line printed
    // The failure's cause: the backend's answer itself; "" for none.
    std::string cause;
};

// Every failure row of the request frame, on the sign-in. A refusal's line is the backend's body
// alone, in its shape with its readable tokens; the backend's sentences stay hidden. The status
// and the backend's message travel in the failure's cause.
TEST_F(IdentityClientTest, FailedAnswersBecomeTheUserSentence) {
    const std::string description = "NotAuthorizedException: Incorrect username or password.";
    // The cases up to the echoed request have an error status, and their cause starts with
    // "BadResponse: HTTP" and that status. The last two answer 200 and fail while being read, so
    // their cause is empty and the line names the failure's type. In the undeclared key case,
    // offset 78 is the closing brace after "scope":"x", counted from zero.
    const std::vector<FailureCase> cases = {
        {"gateway 503 page", Answer::text(503, IdentityRoutes::kServiceUnavailable),
         "Servicio no disponible", "BadResponse:" + hidden(IdentityRoutes::kServiceUnavailable),
         "BadResponse: HTTP 503"},
        {"resource not found page",
         {404, "text/html", IdentityRoutes::kResourceNotFound, {}, {}},
         "Servicio no disponible",
         "BadResponse:" + hidden(IdentityRoutes::kResourceNotFound),
         "BadResponse: HTTP 404"},
        {"endpoint timed out", Answer::json(504, IdentityRoutes::kEndpointTimedOut),
         "Servicio no disponible",
         R"(BadResponse:{"message": ")" + hidden("Endpoint request timed out") + R"("})",
         "BadResponse: HTTP 504: Endpoint request timed out"},
        {"error record",
         Answer::json(400, IdentityRoutes::errorRecord("NotAuthorizedException", "x", description)),
         "Incorrect username or password",
         R"(BadResponse:{"code":")" + hidden("NotAuthorizedException") +
             R"(","error":"x","description":")" + hidden(description) + R"("})",
         "BadResponse: HTTP 400: NotAuthorizedException: Incorrect username or password."},
        {"unknown description",
         Answer::json(400, IdentityRoutes::errorRecord("E", "x", "Otra cosa")),
         "Ocurrió un error en el sistema", "loginBadResponse.description:" + hidden("Otra cosa"),
         "BadResponse: HTTP 400: Otra cosa"},
        {"record without description", Answer::json(400, R"({"code":"E"})"),
         "No es posible obtener la causa del error",
         R"(BadResponse:{"code":")" + hidden("E") + R"("})", "BadResponse: HTTP 400"},
        {"gateway's own error object", Answer::json(403, R"({"message":"Forbidden"})"),
         "Ocurrió un error en el sistema", R"(BadResponse:{"message":"Forbidden"})",
         "BadResponse: HTTP 403: Forbidden (the API gateway refused the key, "
         "SdkConfig::apiGatewayKey)"},
        {"error body that is no JSON", Answer::text(500, "boom"), "Ocurrió un error en el sistema",
         "BadResponse:" + hidden("boom"), "BadResponse: HTTP 500"},
        {"error body that echoes the request",
         Answer::json(400, R"({"message":"bad","request":{"username":"demo.user",)"
                           R"("password":"Secreto123"}})"),
         "Ocurrió un error en el sistema",
         R"(BadResponse:{"message":"bad","request":{"username":")" + hidden("demo.user") +
             R"(","password":")" + hidden("Secreto123") + R"("}})",
         "BadResponse: HTTP 400: bad"},
        {"token with an undeclared key",
         Answer::json(
             200,
             R"({"access_token":"a","expires_in":1,"id_token":"i","token_type":"B","scope":"x"})"),
         "Invalid JSON at",
         "Estoy en catch de login:JsonDecodingFailure: Invalid JSON at 78: Encountered an "
         "unknown key scope",
         ""},
        {"token not marked as JSON", Answer::text(200, R"({"access_token":"a"})"),
         "Expected response body of type application/json but was text/plain",
         "Estoy en catch de login:NoTransformationFoundException: Expected response body of type "
         "application/json but was " +
             hidden("text/plain"),
         ""},
    };
    run([&] {
        SivlanAuthenticateService client;
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Without this, an equal line left by an earlier case could satisfy the last check.
            log.log().clear();
            backend.script("POST", "/dev/tarvoID/oauth2/token", c.answer);
            const auto signIn = client.login("demo.user", "Secreto123", std::nullopt, nullptr);
            // failureOf comes first because it carries the stream to its end; the cause and the
            // printed lines are read after that.
            EXPECT_THAT(failureOf(signIn), HasSubstr(c.message));
            EXPECT_EQ(causeOf(signIn), c.cause);
            EXPECT_THAT(log->lines(), ::testing::Contains(c.logged));
        }
    });
}

// The backends' refusals of a sign-up, a sign-in and a password recovery name the person in
// their sentences: each line shows the status, the error token and the operation, never the
// sentence.
TEST_F(IdentityClientTest, RefusalLinesShowStatusTokenAndOperationButNoSentence) {
    const std::string taken = "Anacleta Zumarraga ya tiene cuenta con anacleta@example.test";
    const std::string locked = "La cuenta de Anacleta Zumarraga esta bloqueada";
    const std::string unknown = "Anacleta Zumarraga no esta registrada";
    struct Refusal {
        const char* path;
        // Each call settles its own stream, because the three operations answer with different
        // types and the table needs one common signature that returns nothing.
        std::function<void(SivlanAuthenticateService&)> call;
        int status;
        std::string body;
        std::string line;
    };
    // Short tokens such as invalid_grant and E404 stay readable. The key alone does not decide:
    // "error" is printed in the sign-in row, where it holds a token, and hidden in the recovery
    // row, where it holds a sentence.
    const std::vector<Refusal> refusals = {
        {"/dev/createUser",
         [&](auto& c) {
             settle(c.createUser("Anacleta", {}, {}, "anacleta@example.test", {}, nullptr,
                                 "Secreto123", "anacleta", {}, "true"));
         },
         409, R"({"message":")" + taken + R"("})",
         R"(BadResponse:{"message":")" + hidden(taken) + R"("})"},
        {"/dev/tarvoID/oauth2/token",
         [&](auto& c) { settle(c.login("anacleta", "Secreto123", std::nullopt, nullptr)); }, 401,
         R"({"error":"invalid_grant","error_description":")" + locked + R"("})",
         R"(BadResponse:{"error":"invalid_grant","error_description":")" + hidden(locked) +
             R"("})"},
        {"/dev/forgotPassword",
         [&](auto& c) { settle(c.forgotPassword("anacleta", std::nullopt, std::nullopt)); }, 404,
         R"({"errorCode":"E404","error":")" + unknown + R"(","mensaje":")" + unknown + R"("})",
         R"(BadResponse:{"errorCode":"E404","error":")" + hidden(unknown) + R"(","mensaje":")" +
             hidden(unknown) + R"("})"},
    };
    run([&] {
        SivlanAuthenticateService client;
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.path);
            log.log().clear();
            backend.script("POST", refusal.path, Answer::json(refusal.status, refusal.body));
            refusal.call(client);
            EXPECT_THAT(log->lines(), ::testing::Contains(refusal.line));
            // Looks at all lines of the call and not just the refusal's, since a sign-up also
            // prints the request with the person's own values.
            for (const std::string& line : log->lines()) {
                EXPECT_EQ(line.find("Zumarraga"), std::string::npos) << line;
                EXPECT_EQ(line.find("anacleta@"), std::string::npos) << line;
            }
        }
    });
}

TEST_F(IdentityClientTest, FailuresWithoutAnAnswer) {
    run([&] {
        // Nothing listens on the port of a stopped mock.
        std::string closed;
        {
            // The mock lives just for this block: its address is kept, and leaving the block stops
            // it before the client connects.
            mockbackend::MockBackend gone;
            closed = gone.baseUrl();
        }
        SivlanAuthenticateService client(closed + "/dev");
        TokenData token;
        token.accessToken = "x.y.z";
        // The sentence about an unavailable service belongs to answers that did arrive, so a
        // connection that was refused must not give it.
        EXPECT_THAT(failureOf(client.login("demo.user", "Secreto123", std::nullopt, nullptr)),
                    ::testing::Not(HasSubstr("Servicio")));
        // The line says why in curl's words, without the address it could not reach.
        EXPECT_TRUE(
            log->contains("Estoy en catch de login:TransportFailure: Couldn't connect to server"));
        // User info maps every failure through the error table.
        EXPECT_EQ(failureOf(client.userInfo(token, false)), "Ocurrió un error en el sistema");
        // The description is the failure's own text, which came from the transport.
        EXPECT_TRUE(log->contains("loginBadResponse.description:<"));

        log.log().clear();
        // libcurl's words for a name that does not resolve, without looking one up for real.
        auto offline = std::make_shared<LoginEnvironment>(*LoginModule::environment());
        offline->httpClient = std::make_shared<FailingHttpClient>(
            queue, "Could not resolve host: identity.nonexistent.invalid");
        SivlanAuthenticateService unresolvable("https://identity.nonexistent.invalid/dev", offline);
        EXPECT_EQ(failureOf(unresolvable.login("demo.user", "Secreto123", std::nullopt, nullptr)),
                  "No hay comunicación con el servidor, intentar mas tarde");
        EXPECT_EQ(failureOf(unresolvable.userInfo(token, true)),
                  "No hay comunicación con el servidor, intentar mas tarde");
        // The refused connection above did print this line for the sign-in; an unresolved name
        // gives its sentence without it, for both operations.
        EXPECT_FALSE(log->contains("Estoy en catch de"));
    });
}

TEST_F(IdentityClientTest, RevokedSessionsRemoveTheStoredToken) {
    run([&] {
        SivlanAuthenticateService client;
        // Not const, because the test spoils one field at a time. Each save comes before the
        // change, so the store holds a token that the refusal can remove.
        TokenData token = signIn(client);
        ASSERT_TRUE(SivlanTokenManagementService::shared().saveToken(token));
        token.refreshToken = "not-issued";
        EXPECT_EQ(failureOf(client.refreshToken(token, nullptr)), "Refresh Token has been revoked");
        EXPECT_EQ(failureOf(SivlanTokenManagementService::shared().getToken()), "No existe token");

        // The first half emptied the store, so a token is saved again; otherwise the last check
        // would pass without user info having removed anything.
        ASSERT_TRUE(SivlanTokenManagementService::shared().saveToken(token));
        token.accessToken = "revoked.token";
        EXPECT_EQ(failureOf(client.userInfo(token, false)),
                  "Tu sesión ha sido cerrada es necesario loguearte nuevamente");
        EXPECT_EQ(failureOf(SivlanTokenManagementService::shared().getToken()), "No existe token");
    });
}

TEST_F(IdentityClientTest, RevokedSessionWithoutTheStoreFailsWithTheStoresFailure) {
    // The false at the end makes run go without the token store. A revoked token still leads to
    // removing the stored one; that step fails, and its failure reaches the caller in place of the
    // sentence about the closed session.
    run(
        [&] {
            SivlanAuthenticateService client;
            TokenData token;
            token.accessToken = "revoked.token";
            EXPECT_EQ(failureOf(client.userInfo(token, false)),
                      "No fué posible almacenar el token");
        },
        false);
}

TEST_F(IdentityClientTest, AnswersOutliveTheClientThatAskedForThem) {
    run([&] {
        // The client is a temporary, destroyed at the end of this statement, before valueOf waits
        // for the answer. The work in flight must therefore hold what it needs by itself and not
        // through the client.
        auto stream =
            SivlanAuthenticateService().login("demo.user", "Secreto123", std::nullopt, nullptr);
        EXPECT_EQ(valueOf(stream).tokenType, "Bearer");
    });
}

TEST_F(IdentityClientTest, OperationsRefuseOtherThreadsBeforeSending) {
    run([&] {
        SivlanAuthenticateService client;
        // The refusal is thrown by the call itself, on the calling thread, and not reported
        // through a stream. The join comes before the checks because the lambda refers to the
        // local client.
        std::thread([&] {
            EXPECT_THROW(client.login("demo.user", "Secreto123", std::nullopt, nullptr),
                         foundation::Failure);
        }).join();
        // Draining the queue gives a request that was posted after all the chance to reach the
        // mock; without it the empty list would prove little.
        queue->runUntilIdle();
        EXPECT_TRUE(backend.requests().empty());
    });
}

TEST_F(IdentityClientTest, ASubscriberThatThrowsIsCaughtAtTheCompletion) {
    run([&] {
        SivlanAuthenticateService client;
        auto stream = client.login("demo.user", "Secreto123", std::nullopt, nullptr);
        // Subscribed before the stream settles, so the exception is thrown while the answer is
        // being delivered. It must not escape the queue: it ends as a printed line under the
        // operation's name, with the type readable and the message hidden.
        stream.subscribe([](const TokenData&) { throw std::runtime_error("next step failed"); });
        settle(stream);
        queue->runUntilIdle();
        EXPECT_TRUE(log->contains("Estoy en catch de login:std::runtime_error: " +
                                  hidden("next step failed")));
    });
}

}  // namespace
}  // namespace tarvo::login::testing
