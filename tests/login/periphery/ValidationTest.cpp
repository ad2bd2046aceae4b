/*
 * Pins the input checks that run before login data is sent on, with the exact Spanish sentence for
 * each tested rule. A check returns a stream that fails with the sentence of the first broken rule
 * or yields the record to send. The first test is a table of calls, many of which break two rules
 * at once to fix the order of the checks. The other tests look at the records that come out and at
 * how the answer to a one-time password is judged.
 */
#include "login/periphery/service/JsonSchemaValidateAuthenticationDataService.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/CapturedLog.hpp"

namespace tarvo::login {
namespace {

using Service = JsonSchemaValidateAuthenticationDataService;
using Device = Service::Device;

// Takes id, model and type in the order in which the checks look at them, so an empty text can be
// put in one place at a time.
Device device(std::string id, std::string model, std::string type) {
    return std::make_shared<DeviceData>(std::move(id), std::move(model), std::move(type));
}

// Reduces a stream to one text that can be compared: the failure's message, or ok. It does not
// wait, so the service must have settled the stream.
template <class T>
std::string verdict(const foundation::rx::Single<T>& s) {
    return s.failure() ? s.failure()->messageOrNull() : "ok";
}

// The call is stored as a function so that the table can mix methods with different parameters and
// results. The name serves just to identify a failing row.
struct Case {
    const char* name;
    std::function<std::string(Service&)> check;
    std::string expected;
};

TEST(ValidationTest, FirstFailingCheckGivesItsSentence) {
    // The two lengths on either side of the limit: five characters are refused, six are enough.
    // The lambdas below capture these locals by reference, which holds because they run before the
    // test returns.
    const std::string five = "12345";
    const std::string six = "123456";
    const auto good = device("d", "m", "t");
    // An absent value, written {} or nullptr, skips its check in the login and sign-up rows, while
    // an empty text is present and fails. Where two values are bad, the expected sentence tells
    // which is checked first: an empty user name wins over the short password x. A user name of
    // one blank passes, so names are not trimmed. The password 1234 plus one emoji passes because
    // the emoji counts as two UTF-16 units, which makes six.
    const std::vector<Case> cases = {
        {"empty user", [&](Service& s) { return verdict(s.validate("", "x", {}, nullptr)); },
         "El nombre de usuario no puede ir vacío"},
        {"blank user", [&](Service& s) { return verdict(s.validate(" ", six, {}, nullptr)); },
         "ok"},
        {"short password", [&](Service& s) { return verdict(s.validate("u", five, {}, nullptr)); },
         "La longitud del password no puede ser menor que 6 caracteres"},
        {"empty new password",
         [&](Service& s) { return verdict(s.validate("u", six, "", nullptr)); },
         "La longitud de newPassword no puede ser menor que 6 caracteres"},
        {"device model",
         [&](Service& s) { return verdict(s.validate("u", six, {}, device("d", "", ""))); },
         "El device.model no puede ir vacío"},
        {"astral password counts two units",
         [&](Service& s) { return verdict(s.validate("u", "1234\xF0\x9F\x98\x80", {}, nullptr)); },
         "ok"},
        {"accented letters count one unit each",
         [&](Service& s) {
             // Five letters of two bytes each: counting bytes would give ten and let the password
             // pass, counting units gives five.
             return verdict(
                 s.validate("u", "\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA", {}, nullptr));
         },
         "La longitud del password no puede ser menor que 6 caracteres"},
        {"token device",
         [&](Service& s) { return verdict(s.validateGetToken(device("", "m", "t"))); },
         "El deviceId no puede ir vacío"},
        {"logout device type",
         [&](Service& s) { return verdict(s.validateLogout(device("d", "m", ""))); },
         "El type no puede ir vacío"},
        {"previous password",
         [&](Service& s) { return verdict(s.validateChangePassword(five, five, good)); },
         "El password anterior debe tener mas de 6 caractereres"},
        {"new password",
         [&](Service& s) { return verdict(s.validateChangePassword(six, five, good)); },
         "El nuevo password debe tener mas de 6 caractereres"},
        {"change device",
         [&](Service& s) {
             // Both passwords have exactly six characters and pass, so the check gets as far as
             // the device and stops at its empty id.
             return verdict(s.validateChangePassword(six, six, device("", "", "")));
         },
         "El device.deviceId no puede ir vacío"},
        {"confirmation code",
         [&](Service& s) { return verdict(s.validateConfirmForgotPassword("u", six, "")); },
         "El codigo de confirmación no puede ir vacío"},
        {"question", [&](Service& s) { return verdict(s.validateForgotPassword("u", "", "")); },
         "El question no puede ir vacío"},
        {"answer", [&](Service& s) { return verdict(s.validateForgotPassword("u", {}, "")); },
         "El answer no puede ir vacío"},
        {"sign-up all absent",
         [&](Service& s) {
             // None of the sign-up values is required at this point; those that are given must not
             // be empty.
             return verdict(s.validateCreateUser({}, {}, {}, {}, {}, nullptr, {}, {}, {}, {}));
         },
         "ok"},
        {"sign-up name first",
         [&](Service& s) {
             // The phone number, the fifth argument, is empty as well, but the name is checked
             // before it.
             return verdict(s.validateCreateUser("", {}, {}, {}, "", nullptr, {}, {}, {}, {}));
         },
         "El nombre no puede ir vacío"},
        {"sign-up phone",
         [&](Service& s) {
             // The same call with the name left out, which brings the phone number's sentence to
             // light.
             return verdict(s.validateCreateUser({}, {}, {}, {}, "", nullptr, {}, {}, {}, {}));
         },
         "El numerp telefonico no puede ir vacío"},
        {"sign-up device before password",
         [&](Service& s) {
             // The password is empty too, yet the device's missing type is reported first.
             return verdict(
                 s.validateCreateUser({}, {}, {}, {}, {}, device("d", "m", ""), "", {}, {}, {}));
         },
         "El device.type no puede ir vacío"},
        {"sign-up terms",
         [&](Service& s) {
             // The terms come last among the arguments and are checked even when nothing else is
             // given.
             return verdict(s.validateCreateUser({}, {}, {}, {}, {}, nullptr, {}, {}, {}, ""));
         },
         "El terms no puede ir vacío"},
        {"device model", [&](Service& s) { return verdict(s.validateCreateDevice("d", "", "")); },
         "El model no puede ir vacío"},
        {"metadata key", [&](Service& s) { return verdict(s.validateMetadata("u", "", "")); },
         "El key no puede ir vacío"},
        {"metadata query", [&](Service& s) { return verdict(s.validateMetadataQuery("", "")); },
         "El sivlanId no puede ir vacío"},
        {"verification code",
         [&](Service& s) { return verdict(s.validateSendVerificationCode("")); },
         "El nombre de usuario no puede ir vacío"},
        {"PIN owner",
         [&](Service& s) { return verdict(s.validateCreateNIP(NIPDataChild("", ""))); },
         "El userName no puede ir vacío"},
        {"PIN value",
         [&](Service& s) { return verdict(s.validateValidateNIP(ValidateNIPDataChild("u", ""))); },
         "El value no puede ir vacío"},
    };
    Service service;
    // EXPECT rather than ASSERT, so one wrong sentence does not hide the rows after it.
    for (const Case& c : cases) EXPECT_EQ(c.check(service), c.expected) << c.name;
}

TEST(ValidationTest, SuccessfulChecksYieldTheRecordToSendOn) {
    Service service;
    // Without a new password and a device, the record carries nullopt and nullptr in their places.
    const auto credentials = *service.validate("u", "123456", {}, nullptr).value();
    EXPECT_EQ(credentials, LoginCredentialsNewPasswordChild("u", "123456", std::nullopt, nullptr));
    // The device passed in is checked but not carried over: the resulting record has none.
    EXPECT_EQ(
        service.validateChangePassword("123456", "654321", device("d", "m", "t")).value()->device,
        nullptr);
    // The first argument, d1, ends up as the sivlanId of the record, which is also marked active.
    const auto registered = *service.validateCreateDevice("d1", "m", "t").value();
    EXPECT_EQ(registered.sivlanId, "d1");
    EXPECT_TRUE(registered.active);
    // A null device passes, and the stream's value is then itself a null pointer.
    EXPECT_EQ(*service.validateGetToken(nullptr).value(), nullptr);
    // An absent user name throws from the call, whereas the empty one in the table above fails the
    // stream.
    EXPECT_THROW(service.validateCreateNIP(NIPDataChild(std::nullopt, "1")), foundation::Failure);
    // Gives the verdict as a plain record, false plus the sentence, instead of a failed stream.
    EXPECT_EQ(service.validations("", "", {}, nullptr),
              ValidationResponse(false, "El nombre de usuario no puede ir vacío"));
}

TEST(ValidationTest, OnlyResponseCodeZeroAcceptsTheOneTimePassword) {
    // Has to be open before the service is called, since the last check looks for a line logged on
    // the way.
    platform::headless::ScopedLogCapture log;
    Service service;
    ValidateOTPTDataChild request;
    request.mdn = "5215512345678";
    request.otp = "otp-775533";
    request.userName = "ana";
    ValidateOTPTResponseChild answer;
    answer.responseCode = "0";
    // Set to false on purpose: with response code 0 the answer is accepted all the same.
    answer.isOtpValid = false;
    const auto confirmation = *service.validateOTPTResponse(request, answer).value();
    // The confirmation is built from the request, not the answer: userName becomes the username
    // and otp the confirmation code, while the password stays absent.
    EXPECT_EQ(confirmation.username, "ana");
    EXPECT_EQ(confirmation.confirmationCode, "otp-775533");
    EXPECT_EQ(confirmation.password, std::nullopt);
    // The code is compared as text, so 00 and a 0 with a leading blank are refused even though
    // both read as zero.
    for (const char* code : {"00", " 0"}) {
        answer.responseCode = code;
        answer.responseMessage = "Código inválido";
        EXPECT_EQ(verdict(service.validateOTPTResponse(request, answer)), "Código inválido");
    }
    // Without a message from the server a general sentence takes its place, and the log notes that
    // the message was missing.
    answer.responseMessage.reset();
    EXPECT_EQ(verdict(service.validateOTPTResponse(request, answer)), "Ocurrió un error interno");
    EXPECT_TRUE(log->contains("El responseMessage viene nulo"));
}

}  // namespace
}  // namespace tarvo::login
