/*
 * Changes a known password and recovers a forgotten one. The change needs a token and sends it
 * along with the validated passwords. The two recovery operations take no token: they begin with
 * validation and pass the validated record's fields to the authentication service.
 */
#include "login/core/userstory/LoginUserStory.hpp"

namespace tarvo::login {

LoginUserStory::Single<std::string> LoginUserStory::changePassword(
    const std::string& previousPassword, const std::string& newPassword, const Device& device) {
    auto self = shared_from_this();
    // The token comes first: an expired one is refreshed even when the passwords are refused.
    return held(freshToken(ExpiryLine::Silent, nullptr)
                    .flatMap([self, previousPassword, newPassword, device](const TokenData& token) {
                        return self->validateAuthenticationDataService()
                            .validateChangePassword(previousPassword, newPassword, device)
                            .flatMap([self, token, device](const ChangePasswordData& change) {
                                // The passwords come from the validated record, whereas the device
                                // is the caller's own, captured at the start.
                                return self->authenticateService().changePassword(
                                    change.previousPassword, change.newPassword, token, device);
                            });
                    }));
}

LoginUserStory::Single<ForgotPasswordResponse> LoginUserStory::forgotPassword(
    const std::string& username, const Text& question, const Text& answer) {
    auto self = shared_from_this();
    // Validation is requested straight away on this object; only the callback, which may run after
    // this method returns, needs self.
    return held(validateAuthenticationDataService()
                    .validateForgotPassword(username, question, answer)
                    .flatMap([self](const ForgotPasswordData& data) {
                        // Question and answer go on as the validation delivered them, which may
                        // differ from the arguments.
                        return self->authenticateService().forgotPassword(
                            data.username, data.question, data.answer);
                    }));
}

LoginUserStory::Single<std::string> LoginUserStory::confirmForgotPassword(
    const std::string& username, const std::string& password, const std::string& confirmationCode) {
    auto self = shared_from_this();
    return held(validateAuthenticationDataService()
                    .validateConfirmForgotPassword(username, password, confirmationCode)
                    .flatMap([self](const ConfirmForgotPasswordData& data) {
                        // All three values are read from the validated record, so the arguments
                        // need not be captured.
                        return self->authenticateService().confirmForgotPassword(
                            data.username, data.password, data.confirmationCode);
                    }));
}

}  // namespace tarvo::login
