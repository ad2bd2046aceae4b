/*
 * Turns each identity topic's parameter text into a call of the login use case and the outcome
 * into the answer's text. A method that takes a record reads it first, so unreadable text throws
 * before the use case is called and before any stream exists; LoginFactory's handler catches that.
 * Use cases that yield a record pass through written, while those that already yield text are
 * returned as they are. The read mode is chosen per method and decides which texts are accepted,
 * so it is part of each topic's contract.
 */
#include "login/configuration/LoginService.hpp"

#include "foundation/record/Record.hpp"
#include "login/configuration/LoginParameters.hpp"
#include "login/configuration/LoginServiceGraph.hpp"
#include "login/model/ChangePasswordDataChild.hpp"
#include "login/model/ConfirmForgotPasswordDataChild.hpp"
#include "login/model/CreateDeviceDataChild.hpp"
#include "login/model/CreateDeviceResponseChild.hpp"
#include "login/model/CreateUserDataChild.hpp"
#include "login/model/CreateUserResponseChild.hpp"
#include "login/model/ForgotPasswordDataChid.hpp"
#include "login/model/ForgotPasswordResponseChild.hpp"
#include "login/model/GenerateOTPTDataChild.hpp"
#include "login/model/GenerateOTPTResponseChild.hpp"
#include "login/model/LoginCredentialsNewPasswordChild.hpp"
#include "login/model/LogoutResponseChild.hpp"
#include "login/model/MetadataDataChild.hpp"
#include "login/model/MetadataDataResponseChild.hpp"
#include "login/model/MetadataQueryDataChild.hpp"
#include "login/model/NIPDataChild.hpp"
#include "login/model/NIPDataResponseChild.hpp"
#include "login/model/ProfileDataChild.hpp"
#include "login/model/SendVerificationCodeDataChild.hpp"
#include "login/model/SendVerificationCodeDataResponseChild.hpp"
#include "login/model/TokenDataChild.hpp"
#include "login/model/ValidateNIPDataChild.hpp"
#include "login/model/ValidateNIPDataResponseChild.hpp"
#include "login/model/ValidateOTPTDataChild.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace record = foundation::record;
using record::Mode;

namespace {

// The stream's record written as the answer's JSON text.
template <class T>
foundation::rx::Single<std::string> written(const foundation::rx::Single<T>& outcome) {
    // The record is written when the outcome arrives, not when the method returns. The lambda
    // captures nothing, so it does not depend on the service object, which may be gone by then.
    return outcome.map([](const T& value) { return record::write(value); });
}

}  // namespace

// Each service gets its own use case. LoginFactory makes one service per request, so nothing is
// carried from one request to the next in this object.
LoginService::LoginService() : loginUserStory_(newLoginUserStory()) {}

// The pointer must not be null, as the methods dereference it without a check.
LoginService::LoginService(std::shared_ptr<LoginUserStoryService> loginUserStory)
    : loginUserStory_(std::move(loginUserStory)) {}

// The new password and the device travel in the same record as the credentials, so one topic
// covers a plain login and one that also sets a new password.
LoginService::Single<std::string> LoginService::login(const std::string& parameters) {
    const auto credentials =
        record::read<LoginCredentialsNewPasswordChild>(parameters, Mode::Strict);
    return written(loginUserStory().login(credentials.username, credentials.password,
                                          credentials.newPassword, credentials.device));
}

// The use case already yields the answer's text, so it must not go through written, which would
// write that text as a value once more.
LoginService::Single<std::string> LoginService::getUserInfo() {
    return loginUserStory().getUserInfo();
}

// The device is optional: an empty text or "{}" calls the use case with a null device. A text that
// does look like an object is read strictly and can still throw.
LoginService::Single<std::string> LoginService::getToken(const std::string& parameters) {
    return loginUserStory().getToken(LoginParameters::device(parameters));
}

// The previous password comes before the new one in the call, and both are passed by position;
// swapping them would change the meaning of the request.
LoginService::Single<std::string> LoginService::changePassword(const std::string& parameters) {
    const auto change = record::read<ChangePasswordDataChild>(parameters, Mode::Strict);
    return loginUserStory().changePassword(change.previousPassword, change.newPassword,
                                           change.device);
}

// The question and the answer come from the same record as the user name, and the use case's
// outcome is a record, so it is written as JSON.
LoginService::Single<std::string> LoginService::forgotPassword(const std::string& parameters) {
    const auto data = record::read<ForgotPasswordDataChid>(parameters, Mode::Strict);
    return written(loginUserStory().forgotPassword(data.username, data.question, data.answer));
}

// Unlike forgotPassword, this use case yields text, which becomes the answer unchanged.
LoginService::Single<std::string> LoginService::confirmForgotPassword(
    const std::string& parameters) {
    const auto data = record::read<ConfirmForgotPasswordDataChild>(parameters, Mode::Strict);
    return loginUserStory().confirmForgotPassword(data.username, data.password,
                                                  data.confirmationCode);
}

// Ten fields are passed by position, and their order here must follow the use case's parameter
// list, not the usual order of a user record: the password comes before the user name.
LoginService::Single<std::string> LoginService::createUser(const std::string& parameters) {
    const auto d = record::read<CreateUserDataChild>(parameters, Mode::Strict);
    return written(loginUserStory().createUser(d.name, d.fathersName, d.mothersName, d.emailAddress,
                                               d.phoneNumber, d.device, d.password, d.username,
                                               d.confirmationCode, d.terms));
}

// Takes its device by the same rule as getToken, so a logout without parameters reaches the use
// case with a null device; here the outcome is a record and is written.
LoginService::Single<std::string> LoginService::logout(const std::string& parameters) {
    return written(loginUserStory().logout(LoginParameters::device(parameters)));
}

// The record is taken apart into four arguments, so a field added to it reaches the use case only
// if it is also added to this call.
LoginService::Single<std::string> LoginService::createDevice(const std::string& parameters) {
    const auto device = record::read<CreateDeviceDataChild>(parameters, Mode::Strict);
    return written(
        loginUserStory().createDevice(device.deviceId, device.model, device.type, device.active));
}

LoginService::Single<std::string> LoginService::createProfile(const std::string& parameters) {
    // Printed before the read, so the line is there even when the text cannot be read.
    platform::printLine("data:{}", platform::json(parameters));
    // Read leniently, unlike the other calls that create something from a record, createUser and
    // createDevice. The record is handed over whole, so its fields need no mapping here.
    const auto profile = record::read<ProfileDataChild>(parameters, Mode::Lenient);
    return written(loginUserStory().createProfile(profile));
}

LoginService::Single<std::string> LoginService::addMetadataToProfile(
    const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    const auto entry = record::read<MetadataDataChild>(parameters, Mode::Strict);
    // Only the stored value becomes the answer, as bare text and not as a JSON record; if the use
    // case stores "x" under a key and returns it, the answer is x without the key.
    return loginUserStory()
        .addMetadataToProfile(entry.key, entry.value)
        .map([](const MetadataDataResponse& stored) { return stored.value; });
}

// The record serves only to carry the key; what the use case finds for it is answered as it is.
LoginService::Single<std::string> LoginService::queryMetadataFromProfile(
    const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    const auto query = record::read<MetadataQueryDataChild>(parameters, Mode::Strict);
    return loginUserStory().queryMetadataFromProfile(query.key);
}

// Only the user name is read from the record and passed on; the outcome is a record and is
// written.
LoginService::Single<std::string> LoginService::sendVerificationCode(
    const std::string& parameters) {
    const auto data = record::read<SendVerificationCodeDataChild>(parameters, Mode::Strict);
    return written(loginUserStory().sendVerificationCode(data.username));
}

// Takes no text, although the topic's Required rule makes LoginFactory reject a request that has
// no parameters before this is called.
LoginService::Single<std::string> LoginService::removeToken() {
    return loginUserStory().removeToken();
}

// Read leniently, as in validateNIP, so the two topics treat their texts alike; keep the modes of
// the pair together when changing one.
LoginService::Single<std::string> LoginService::createNIP(const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    const auto nip = record::read<NIPDataChild>(parameters, Mode::Lenient);
    return written(loginUserStory().createNIP(nip));
}

// Uses a record type of its own, not the one createNIP reads, so a field added to one is not
// accepted by the other on its own.
LoginService::Single<std::string> LoginService::validateNIP(const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    const auto nip = record::read<ValidateNIPDataChild>(parameters, Mode::Lenient);
    return written(loginUserStory().validateNIP(nip));
}

// Like getUserInfo, passes on text that the use case has already made.
LoginService::Single<std::string> LoginService::getUserInfoComplete() {
    return loginUserStory().getUserInfoComplete();
}

// Needs no parameters but, unlike getUserInfoComplete, gets a record from the use case, which
// therefore has to be written.
LoginService::Single<std::string> LoginService::getProfile() {
    return written(loginUserStory().getProfile());
}

// Read strictly, while validateOTPT reads leniently, so a text that one of the two topics accepts
// may be refused by the other.
LoginService::Single<std::string> LoginService::generateOTPT(const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    const auto data = record::read<GenerateOTPTDataChild>(parameters, Mode::Strict);
    return written(loginUserStory().generateOTPT(data));
}

// The whole record goes to the use case, so the fields are interpreted there and not here.
LoginService::Single<std::string> LoginService::validateOTPT(const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    const auto data = record::read<ValidateOTPTDataChild>(parameters, Mode::Lenient);
    return written(loginUserStory().validateOTPT(data));
}

}  // namespace tarvo::login
