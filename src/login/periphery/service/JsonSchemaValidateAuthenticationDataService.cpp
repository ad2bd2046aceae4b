/*
 * Turns the raw input of the login operations into typed values delivered through a Single, or
 * into a failure carrying one Spanish sentence. Most operations build a list of Check entries,
 * whose conditions are computed right away, and hand it to verdict, which reports the first
 * failing entry or builds the value. The order of the entries is therefore the order in which
 * problems are reported, and a caller sees one problem at a time. The PIN operations can also
 * throw directly, and validateOTPTResponse judges an answer already received instead of testing
 * typed input. No state is kept between calls.
 */
#include "login/periphery/service/JsonSchemaValidateAuthenticationDataService.hpp"

#include <initializer_list>
#include <optional>
#include <vector>

#include "foundation/Failure.hpp"
#include "foundation/text/Utf16.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

using foundation::Failure;
using Device = ValidateAuthenticationDataService::Device;
using Text = ValidateAuthenticationDataService::Text;

// One test: whether it fails, and the sentence it then gives.
struct Check {
    // Computed while the list is built, so the condition must be valid to evaluate even when an
    // earlier test already fails.
    bool fails;
    // Points at a string literal, so a Check owns nothing and can be copied freely between lists.
    const char* message;
};
using Checks = std::vector<Check>;

// Smallest accepted length: "abcde" (5) is too short, "abcdef" (6) passes. The sentences below
// spell out the 6 themselves, so changing this value means editing them too.
constexpr std::size_t kMinimumPassword = 6;

// Counts UTF-16 units rather than the bytes of the string, so an accented letter stored in two
// bytes does not count twice.
bool tooShort(const std::string& password) {
    return foundation::text::utf16Length(password) < kMinimumPassword;
}

// Absent passes; present and empty fails.
bool givenEmpty(const Text& value) {
    // The left operand guards the dereference of an absent value.
    return value && value->empty();
}

// The three tests of a device; `prefix` names it in the sentences ("device." or nothing).
Checks deviceChecks(const Device& device, bool prefixed) {
    // An absent device adds no tests and so passes; the return also protects the dereferences
    // below.
    if (!device) return {};
    // With deviceId and type both empty, the user hears about deviceId, because it comes first.
    return {{device->deviceId.empty(),
             prefixed ? "El device.deviceId no puede ir vacío" : "El deviceId no puede ir vacío"},
            {device->model.empty(),
             prefixed ? "El device.model no puede ir vacío" : "El model no puede ir vacío"},
            {device->type.empty(),
             prefixed ? "El device.type no puede ir vacío" : "El type no puede ir vacío"}};
}

// Concatenates the groups in the order given, which callers rely on to decide which failure is
// reported first. An empty group, such as that of an absent device, simply disappears.
Checks joined(std::initializer_list<Checks> parts) {
    Checks all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// No value means that no test failed, which is also the outcome for an empty list.
std::optional<std::string> firstFailure(const Checks& checks) {
    for (const Check& check : checks) {
        if (check.fails) return check.message;
    }
    return std::nullopt;
}

// A stream failed with the first failing test, or holding what `make` builds.
template <class T, class Make>
foundation::rx::Single<T> verdict(const Checks& checks, Make make) {
    if (auto message = firstFailure(checks))
        return foundation::rx::Single<T>::error(Failure(*message));
    // `make` is called here, before verdict returns and only when no test failed. That is why the
    // callers' lambdas may capture their arguments by reference.
    return foundation::rx::Single<T>::just(make());
}

// The PIN records must name their owner before they are checked.
void requireUserName(const std::optional<std::string>& userName) {
    // Thrown straight to the caller instead of travelling in the stream, unlike an empty userName,
    // which pinChecks reports as a failed stream.
    if (!userName) throw Failure("NullPointerException", "userName is required");
}

// Dereferences userName without testing it, so requireUserName must have run first.
Checks pinChecks(const std::optional<std::string>& userName, const std::string& value) {
    return {{userName->empty(), "El userName no puede ir vacío"},
            {value.empty(), "El value no puede ir vacío"}};
}

}  // namespace

// Gives the verdict as a plain value, without a stream, so it can be asked for separately from
// `validate`. Device tests come last: a 5-character password together with an empty device model
// yields the password sentence.
ValidationResponse JsonSchemaValidateAuthenticationDataService::validations(
    const std::string& username, const std::string& password, const Text& newPassword,
    const Device& device) const {
    // newPassword is tested only when present; the && keeps tooShort from dereferencing an absent
    // one.
    const auto failure = firstFailure(joined({
        {{username.empty(), "El nombre de usuario no puede ir vacío"},
         {tooShort(password), "La longitud del password no puede ser menor que 6 caracteres"},
         {newPassword && tooShort(*newPassword),
          "La longitud de newPassword no puede ser menor que 6 caracteres"}},
        deviceChecks(device, true),
    }));
    // The "Success" text is not read by `validate`, which looks at the message only when the
    // response is invalid.
    return failure ? ValidationResponse(false, *failure) : ValidationResponse(true, "Success");
}

JsonSchemaValidateAuthenticationDataService::Single<LoginCredentialsNewPassword>
JsonSchemaValidateAuthenticationDataService::validate(const std::string& username,
                                                      const std::string& password,
                                                      const Text& newPassword,
                                                      const Device& device) {
    // Runs the checks through `validations` rather than verdict, so both entry points share one
    // set of sign-in rules.
    const auto response = validations(username, password, newPassword, device);
    if (!response.valid)
        return Single<LoginCredentialsNewPassword>::error(Failure(response.message));
    // The credentials are built only after the checks pass, from the arguments as they were
    // received, with nothing trimmed or normalised.
    return Single<LoginCredentialsNewPassword>::just(
        LoginCredentialsNewPasswordChild(username, password, newPassword, device));
}

JsonSchemaValidateAuthenticationDataService::Single<Device>
JsonSchemaValidateAuthenticationDataService::validateGetToken(const Device& device) {
    // The unprefixed sentences are used because the device is the whole input here, not a member
    // of a larger one. An absent device passes, and the stream then holds that absent device.
    return verdict<Device>(deviceChecks(device, false), [&] { return device; });
}

JsonSchemaValidateAuthenticationDataService::Single<Device>
JsonSchemaValidateAuthenticationDataService::validateLogout(const Device& device) {
    // Logout accepts exactly what the token request accepts, so a change to validateGetToken
    // changes both.
    return validateGetToken(device);
}

JsonSchemaValidateAuthenticationDataService::Single<ChangePasswordData>
JsonSchemaValidateAuthenticationDataService::validateChangePassword(
    const std::string& previousPassword, const std::string& newPassword, const Device& device) {
    // Both passwords are measured before the device, so a short previous password hides any other
    // problem.
    const Checks checks = joined({
        {{tooShort(previousPassword), "El password anterior debe tener mas de 6 caractereres"},
         {tooShort(newPassword), "El nuevo password debe tener mas de 6 caractereres"}},
        deviceChecks(device, true),
    });
    // The device takes part in the checks only; the value delivered carries the two passwords.
    return verdict<ChangePasswordData>(
        checks, [&] { return ChangePasswordDataChild(previousPassword, newPassword); });
}

JsonSchemaValidateAuthenticationDataService::Single<ConfirmForgotPasswordData>
JsonSchemaValidateAuthenticationDataService::validateConfirmForgotPassword(
    const std::string& username, const std::string& password, const std::string& confirmationCode) {
    // All three arguments are plain strings, so there is no absent case: a missing value has to
    // arrive as an empty string, and then it fails.
    const Checks checks = {
        {username.empty(), "El nombre de usuario no puede ir vacío"},
        {tooShort(password), "La longitud del password no puede ser menor que 6 caracteres"},
        {confirmationCode.empty(), "El codigo de confirmación no puede ir vacío"}};
    // The captured references stay valid because verdict calls the lambda before this method
    // returns.
    return verdict<ConfirmForgotPasswordData>(checks, [&] {
        return ConfirmForgotPasswordDataChild(username, password, confirmationCode);
    });
}

JsonSchemaValidateAuthenticationDataService::Single<ForgotPasswordData>
JsonSchemaValidateAuthenticationDataService::validateForgotPassword(const std::string& username,
                                                                    const Text& question,
                                                                    const Text& answer) {
    // Question and answer are optional, independently of each other: leaving out either passes,
    // while sending it empty fails.
    const Checks checks = {{username.empty(), "El nombre de usuario no puede ir vacío"},
                           {givenEmpty(question), "El question no puede ir vacío"},
                           {givenEmpty(answer), "El answer no puede ir vacío"}};
    return verdict<ForgotPasswordData>(
        checks, [&] { return ForgotPasswordDataChid(username, question, answer); });
}

JsonSchemaValidateAuthenticationDataService::Single<CreateUserData>
JsonSchemaValidateAuthenticationDataService::validateCreateUser(
    const Text& name, const Text& fathersName, const Text& mothersName, const Text& emailAddress,
    const Text& phoneNumber, const Device& device, const Text& password, const Text& username,
    const Text& confirmationCode, const Text& terms) {
    // Absent fields pass, so a call giving only username and confirmationCode is accepted when
    // neither is empty. The device tests sit between the two groups: an empty phoneNumber is
    // reported before an empty deviceId, and that before an empty password.
    const Checks checks = joined({
        {{givenEmpty(name), "El nombre no puede ir vacío"},
         {givenEmpty(fathersName), "El fathersName no puede ir vacío"},
         {givenEmpty(mothersName), "El mothersName no puede ir vacío"},
         {givenEmpty(emailAddress), "El email no puede ir vacío"},
         {givenEmpty(phoneNumber), "El numerp telefonico no puede ir vacío"}},
        deviceChecks(device, true),
        {{givenEmpty(password), "El password no puede ir vacío"},
         {givenEmpty(username), "El username no puede ir vacío"},
         {givenEmpty(confirmationCode), "El confirmationCode no puede ir vacío"},
         {givenEmpty(terms), "El terms no puede ir vacío"}},
    });
    return verdict<CreateUserData>(checks, [&] {
        // The optional fields are passed on as they came, so an absent one stays absent in the
        // result.
        return CreateUserDataChild(name, fathersName, mothersName, emailAddress, phoneNumber,
                                   device, password, username, confirmationCode, terms);
    });
}

JsonSchemaValidateAuthenticationDataService::Single<CreateDeviceData>
JsonSchemaValidateAuthenticationDataService::validateCreateDevice(const std::string& deviceId,
                                                                  const std::string& model,
                                                                  const std::string& type) {
    // The same three sentences as the unprefixed device tests, written out because the values
    // arrive as separate strings rather than as a Device.
    const Checks checks = {{deviceId.empty(), "El deviceId no puede ir vacío"},
                           {model.empty(), "El model no puede ir vacío"},
                           {type.empty(), "El type no puede ir vacío"}};
    // deviceId fills two positions of the record, the first and the third.
    return verdict<CreateDeviceData>(
        checks, [&] { return CreateDeviceDataChild(deviceId, model, deviceId, type, true); });
}

JsonSchemaValidateAuthenticationDataService::Single<ProfileData>
JsonSchemaValidateAuthenticationDataService::validateProfile(const ProfileData& profile) {
    // Only the device inside the profile is tested; the other fields go through unchanged.
    return verdict<ProfileData>(deviceChecks(profile.device, true), [&] { return profile; });
}

JsonSchemaValidateAuthenticationDataService::Single<MetadataData>
JsonSchemaValidateAuthenticationDataService::validateMetadata(const std::string& username,
                                                              const std::string& key,
                                                              const std::string& value) {
    // An empty username is reported before an empty key, and an empty key before an empty value.
    const Checks checks = {{username.empty(), "El username no puede ir vacío"},
                           {key.empty(), "El key no puede ir vacío"},
                           {value.empty(), "El value no puede ir vacío"}};
    return verdict<MetadataData>(checks, [&] { return MetadataDataChild(username, key, value); });
}

JsonSchemaValidateAuthenticationDataService::Single<MetadataQueryData>
JsonSchemaValidateAuthenticationDataService::validateMetadataQuery(const std::string& sivlanId,
                                                                   const Text& key) {
    // `key` has no test, so it reaches the query as given, whether absent, empty or filled.
    return verdict<MetadataQueryData>({{sivlanId.empty(), "El sivlanId no puede ir vacío"}},
                                      [&] { return MetadataQueryDataChild(sivlanId, key); });
}

JsonSchemaValidateAuthenticationDataService::Single<SendVerificationCodeData>
JsonSchemaValidateAuthenticationDataService::validateSendVerificationCode(
    const std::string& username) {
    // The single-entry list still goes through verdict, so the failure has the same shape as in
    // the other operations.
    return verdict<SendVerificationCodeData>(
        {{username.empty(), "El nombre de usuario no puede ir vacío"}},
        [&] { return SendVerificationCodeDataChild(username); });
}

JsonSchemaValidateAuthenticationDataService::Single<NIPData>
JsonSchemaValidateAuthenticationDataService::validateCreateNIP(const NIPData& nip) {
    // Must come before pinChecks, which dereferences userName. An absent name throws out of this
    // call; an empty one comes back as a failed stream.
    requireUserName(nip.userName);
    return verdict<NIPData>(pinChecks(nip.userName, nip.value), [&] { return nip; });
}

JsonSchemaValidateAuthenticationDataService::Single<ValidateNIPData>
JsonSchemaValidateAuthenticationDataService::validateValidateNIP(const ValidateNIPData& nip) {
    // The same order as in validateCreateNIP, for the same reason: the name must be known to exist
    // before it is tested for being empty.
    requireUserName(nip.userName);
    return verdict<ValidateNIPData>(pinChecks(nip.userName, nip.value), [&] { return nip; });
}

JsonSchemaValidateAuthenticationDataService::Single<CreateUserData>
JsonSchemaValidateAuthenticationDataService::validateOTPTResponse(
    const ValidateOTPTData& request, const ValidateOTPTResponse& response) {
    // The code is compared as text, so only exactly "0" is accepted; "00" would take the failure
    // path.
    if (response.responseCode == "0") {
        platform::printLine("Se va a enviar la CreateUserDataChild");
        // Starts from a default record and fills just the user name and the code, both taken from
        // the request and not from the answer. The other fields keep their defaults.
        CreateUserDataChild confirmation;
        confirmation.username = request.userName;
        confirmation.confirmationCode = request.otp;
        return Single<CreateUserData>::just(std::move(confirmation));
    }
    platform::printError("Error de validacion");
    // The server's own message becomes the user sentence whenever there is one, even if it is
    // empty; the generic sentence covers only an absent message.
    if (response.responseMessage) {
        return Single<CreateUserData>::error(Failure(*response.responseMessage));
    }
    platform::printLine("El responseMessage viene nulo");
    return Single<CreateUserData>::error(Failure("Ocurrió un error interno"));
}

}  // namespace tarvo::login
