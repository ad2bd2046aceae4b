/*
 * Checks how LoginService turns parameter texts into use-case calls and writes the answers back as
 * text, with fake ports in place of network and store. Each case builds new ports, wraps their
 * story in a LoginService and passes a text through a method; the result is judged by the answer
 * text, the ports' journal or the captured log. New ports matter because journal and stored token
 * live in them and would carry over between cases. Reading failures leave the call as exceptions,
 * while refusals from the use case arrive inside the returned Single.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "login/HiddenValue.hpp"
#include "login/configuration/LoginService.hpp"
#include "login/core/FakeLoginPorts.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::login {
namespace {

using Call = std::function<foundation::rx::Single<std::string>(LoginService&, const std::string&)>;

// What a method made of a parameter text: the answer text, or "throws: <type>" when reading
// failed during the call, or "fails: <message>".
std::string outcomeOf(fake::Ports& ports, const Call& call, const std::string& parameters) {
    LoginService service(ports.story());
    try {
        auto answer = call(service, parameters);
        // Failure is tested first, so "<pending>" is left for a Single with neither a failure nor
        // a value.
        if (answer.failure()) return "fails: " + answer.failure()->messageOrNull();
        return answer.value() ? *answer.value() : "<pending>";
    } catch (const foundation::Failure& failure) {
        return "throws: " + failure.typeName();
    }
}

TEST(LoginServiceTest, ParameterTextsAreReadInEachTopicsModeAndAnswersWritten) {
    using S = LoginService;
    const Call login = [](S& s, const std::string& p) { return s.login(p); };
    const Call profile = [](S& s, const std::string& p) { return s.createProfile(p); };
    const Call metadata = [](S& s, const std::string& p) { return s.addMetadataToProfile(p); };
    const Call query = [](S& s, const std::string& p) { return s.queryMetadataFromProfile(p); };
    const Call nip = [](S& s, const std::string& p) { return s.createNIP(p); };
    const Call checkNip = [](S& s, const std::string& p) { return s.validateNIP(p); };
    const Call device = [](S& s, const std::string& p) { return s.createDevice(p); };
    const Call forgot = [](S& s, const std::string& p) { return s.forgotPassword(p); };
    const Call generate = [](S& s, const std::string& p) { return s.generateOTPT(p); };
    const Call validate = [](S& s, const std::string& p) { return s.validateOTPT(p); };
    const Call createUser = [](S& s, const std::string& p) { return s.createUser(p); };
    const std::string decoding = "throws: JsonDecodingFailure";
    const std::string missing = "throws: MissingFieldFailure";

    struct Case {
        // A reference, so the named Call objects above must outlive the table.
        const Call& call;
        std::string parameters;
        std::string outcome;
    };
    const Case cases[] = {
        {login, R"({"username":"ana","password":"secret1"})",
         R"({"access_token":"acc-ana","expires_in":3600,"id_token":"id","refresh_token":"ref","token_type":"Bearer"})"},
        {login, R"({"username":"ana"})", missing},
        {login, R"({"username":"ana","password":"secret1","foo":1})", decoding},
        {profile, R"({"username":"ana","foo":"dropped"})", "<profile>"},
        {profile, R"({"birthDate":"yesterday"})", "throws: NumberFormatFailure"},
        {metadata, R"({"key":"k","value":"v","username":"ignored"})", "stored-v"},
        {metadata, R"({"key":"k","value":"v","other":1})", decoding},
        {query, "{}", "entries"},
        {query, R"({"key":"k","x":1})", decoding},
        {nip, R"({"value":"1234","extra":true})",
         R"({"status":"OK","message":"NIP guardado correctamente","data":null})"},
        {nip, R"({"username":"x"})", missing},
        {checkNip, R"({"sivlanId":"x"})", missing},
        {device, R"({"deviceId":"d","model":"m","type":"t","active":false})", missing},
        {forgot, R"({"username":"ana"})",
         R"({"name":null,"deliveryMedium":null,"destination":null,"username":"ana","question":null})"},
        {generate, R"({"mdn":"+525512345678","x":1})", decoding},
        {validate, R"({"mdn":"+525512345678","otp":"1","x":1})", "fails: Ocurrió un error interno"},
        {createUser, R"({"nickname":"ana"})", decoding},
    };
    for (const Case& c : cases) {
        fake::Ports ports;
        // Metadata and NIP operations need a session; without a stored token the fake answers "No
        // existe token" and their accepted texts would not reach the backend.
        ports.tokens->stored = fake::token("ana");
        platform::headless::ScopedLogCapture quiet;
        std::string outcome = outcomeOf(ports, c.call, c.parameters);
        // The fake backend answers "stored-" plus the given name, so this beginning shows that the
        // username got through; the rest of the profile text is not compared.
        if (outcome.rfind(R"({"username":"stored-ana")", 0) == 0) outcome = "<profile>";
        // Only as much of the outcome as the case spells out is compared, so "entries" would also
        // accept a longer text that starts with it.
        EXPECT_EQ(outcome.substr(0, c.outcome.size()), c.outcome) << c.parameters;
    }
}

TEST(LoginServiceTest, OnlyAnObjectTextIsReadAsTheDeviceOfGetTokenAndLogout) {
    struct Case {
        std::string parameters;
        std::string validation;
    };
    const Case cases[] = {
        {"", "validateGetToken"},
        {"{}", "validateGetToken"},
        {"device", "validateGetToken"},
        {R"({"deviceId":"d1","model":"m","type":"t"})", "validateGetToken:d1"},
    };
    for (const Case& c : cases) {
        fake::Ports ports;
        ports.tokens->stored = fake::token("ana");
        platform::headless::ScopedLogCapture quiet;
        LoginService service(ports.story());
        service.getToken(c.parameters);
        // The first entry is the device check, which the fake writes as its bare name for no
        // device and with ":d1" added for a device of that id.
        EXPECT_EQ(ports.journal.front(), c.validation) << c.parameters;
    }
    fake::Ports ports;
    LoginService service(ports.story());
    // An object text with just a deviceId is not taken as "no device": it throws while being read,
    // before a port is called, hence the empty journal.
    EXPECT_THROW(service.logout(R"({"deviceId":"d1"})"), foundation::Failure);
    EXPECT_TRUE(ports.journal.empty());
}

TEST(LoginServiceTest, SecretsInParameterLinesAreMasked) {
    fake::Ports ports;
    ports.tokens->stored = fake::token("ana");
    platform::headless::ScopedLogCapture log;
    LoginService service(ports.story());
    service.createNIP(R"({"value":"4321"})");
    service.validateNIP(R"({"nip":"4321"})");
    service.validateOTPT(R"({"mdn":"+525512345678","otp":"9876","userName":"ana"})");
    service.createProfile(R"({"username":"ana","CURP":"CURP123","RFC":"RFC123"})");
    // Cut off in the middle of the value, this text can't be read, yet its digits must stay out of
    // the log as well.
    EXPECT_THROW(service.createNIP(R"({"value":"43)"), foundation::Failure);
    for (const std::string& line : log->lines()) {
        // "43" covers the cut-off text. The phone number 525512345678 does not contain it, so a
        // logged number can't cause a false match.
        for (const char* secret : {"4321", "9876", "CURP123", "RFC123", "43"}) {
            EXPECT_EQ(testing::shownPartOf(line).find(secret), std::string::npos) << line;
        }
        EXPECT_EQ(line.rfind("data:", 0), 0u) << line;
    }
    // Needs at least one matching line, so an empty log can't slip past the loop above.
    EXPECT_TRUE(log->contains(R"("username":")" + testing::hidden("ana") + "\""));
}

}  // namespace
}  // namespace tarvo::login
