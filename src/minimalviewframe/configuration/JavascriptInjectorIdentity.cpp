// The page's account and profile operations: signing in, the user's record and profile, the
// password and the one-time codes. Each publishes on the bus and answers from its topic.
#include "minimalviewframe/configuration/JavascriptInjector.hpp"

#include <utility>

#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using platform::printLine;

}  // namespace

void JavascriptInjector::login(const std::string& user, const std::string& password,
                               const std::string& operationId) {
    // The printed label is fixed text and leaves out the user and the password. The callable
    // captures both by reference, so it is good only while this method is running.
    busOperation("---login nativo en IOS---", operationId,
                 [&] { return Factory::login(user, password); });
}

void JavascriptInjector::getUserInfo(const std::string& operationId) {
    // There are no arguments to pass, so the callable captures nothing; the operationId goes to
    // busOperation separately.
    busOperation("---getUserInfo nativo---", operationId, [] { return Factory::getUserInfo(); });
}

void JavascriptInjector::createUser(const std::string& phoneNumber, const std::string& password,
                                    const std::string& operationId) {
    busOperation("---createUser nativo---", operationId,
                 [&] { return Factory::createUser(phoneNumber, password); });
}

// Second half of creating a user: it sends the name and the confirmation code, not the phone
// number and password. It prints the same label as createUser, so in the log the two are told
// apart only by what surrounds the line.
void JavascriptInjector::createUserConfirmation(const std::string& username,
                                                const std::string& confirmationCode,
                                                const std::string& operationId) {
    busOperation("---createUser nativo---", operationId,
                 [&] { return Factory::createUserConfirmation(username, confirmationCode); });
}

// Old password first, then new. Both are plain strings, and the factory expects the same order.
void JavascriptInjector::changePassword(const std::string& previousPassword,
                                        const std::string& newPassword,
                                        const std::string& operationId) {
    busOperation("---changePassword nativo---", operationId,
                 [&] { return Factory::changePassword(previousPassword, newPassword); });
}

void JavascriptInjector::forgotPassword(const std::string& user, const Text& question,
                                        const Text& answer, const std::string& operationId) {
    // Question and answer are handed on as received; whether they are present or correct is not
    // checked here.
    busOperation("---forgotPassword nativo---", operationId,
                 [&] { return Factory::forgotPassword(user, question, answer); });
}

void JavascriptInjector::confirmForgotPassword(const std::string& user,
                                               const std::string& password,
                                               const std::string& confirmationCode,
                                               const std::string& operationId) {
    // The order is user, new password, code, and it is the same in the page's step, here and in
    // the factory.
    busOperation("---confirmForgotPassword nativo---", operationId,
                 [&] { return Factory::confirmForgotPassword(user, password, confirmationCode); });
}

// The profile is taken by value because it is moved into the factory below. The callable can thus
// do its work only once: a second run would find a profile that has already been moved from.
void JavascriptInjector::createProfile(IOSCreateProfile profile, const std::string& operationId) {
    printLine("---createProfile nativo---");
    // Has to come before busOperation, whose callable moves the profile away.
    printLine("birthDate:{}", profile.birthDate);
    // The factory refuses a birth date that is no whole number before publishing anything, so
    // the page gets that one failure call and no second answer.
    busOperation("", operationId, [&] { return Factory::createProfile(std::move(profile)); });
}

void JavascriptInjector::addMetadata(const std::string& key, const std::string& tagJsonArrayString,
                                     const std::string& operationId) {
    // The log label says addTag, while the operation the page calls is addMetadata; search the log
    // for the former. The tag text becomes the request's value without being parsed here.
    busOperation("---addTag nativo---", operationId,
                 [&] { return Factory::addMetadata(key, tagJsonArrayString); });
}

void JavascriptInjector::queryMetadata(const Text& key, const std::string& operationId) {
    busOperation("---queryMetadata nativo---", operationId,
                 [&] { return Factory::queryMetadata(key); });
}

void JavascriptInjector::getProfile(const std::string& operationId) {
    busOperation("---getProfile nativo---", operationId, [] { return Factory::getProfile(); });
}

void JavascriptInjector::sendVerificationCode(const std::string& username,
                                              const std::string& operationId) {
    busOperation("---sendVerificationCode nativo---", operationId,
                 [&] { return Factory::sendVerificationCode(username); });
}

void JavascriptInjector::getUserInfoComplete(const std::string& operationId) {
    busOperation("---getUserInfoComplete nativo---", operationId,
                 [] { return Factory::getUserInfoComplete(); });
}

void JavascriptInjector::externalValidation(const Text& configId, const Text& json,
                                            const std::string& operationId) {
    // `json` is page text passed through as it is, wrapped later in the factory's request record.
    busOperation("---externalValidation nativo---", operationId,
                 [&] { return Factory::externalValidation(configId, json); });
}

void JavascriptInjector::generateOTPT(const std::string& mdn, const std::string& operationId) {
    busOperation("---generateOTPT nativo---", operationId,
                 [&] { return Factory::generateOTPT(mdn); });
}

void JavascriptInjector::validateOTPT(const std::string& userName, const std::string& otp,
                                      const std::string& mdn, const std::string& operationId) {
    // The arguments are turned round here: the page's order is user name, code, mdn, the factory's
    // is mdn, code, user name. For example validateOTPT("ana", "1234", "555") calls the factory
    // with ("555", "1234", "ana"). Changing either signature means checking this line, as all
    // three are strings.
    busOperation("---validateOTPT nativo---", operationId,
                 [&] { return Factory::validateOTPT(mdn, otp, userName); });
}

}  // namespace tarvo::minimalviewframe
