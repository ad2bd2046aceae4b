/*
 * Declares the validator that stands between the login input and the typed records the login
 * operations work on. Its methods take loose values or a ready record and return a Single that
 * holds the accepted value or fails with the sentence of the first broken rule. The methods do not
 * depend on one another's results, so no call order is needed between them.
 */
#pragma once

#include "login/core/boundary/enter/ValidateAuthenticationDataService.hpp"
#include "login/periphery/service/ValidationResponse.hpp"

namespace tarvo::login {

// The login input checks: fixed hand-written tests per operation, the first failing one giving
// the Spanish sentence the user sees. Stateless; touches neither network, bus nor storage.
class JsonSchemaValidateAuthenticationDataService final : public ValidateAuthenticationDataService {
  public:
    // Wraps the outcome of `validations`: an invalid response becomes a failed stream, a valid one
    // the credentials record.
    Single<LoginCredentialsNewPassword> validate(const std::string& username,
                                                 const std::string& password,
                                                 const Text& newPassword,
                                                 const Device& device) override;
    // An absent device is accepted; a present one needs deviceId, model and type filled.
    Single<Device> validateGetToken(const Device& device) override;
    // Both passwords need at least 6 characters; the device is checked but not returned.
    Single<ChangePasswordData> validateChangePassword(const std::string& previousPassword,
                                                      const std::string& newPassword,
                                                      const Device& device) override;
    // Fails on an empty username, then a short password, then an empty code.
    Single<ConfirmForgotPasswordData> validateConfirmForgotPassword(
        const std::string& username, const std::string& password,
        const std::string& confirmationCode) override;
    // Question and answer may be absent, but not present and empty.
    Single<ForgotPasswordData> validateForgotPassword(const std::string& username,
                                                      const Text& question,
                                                      const Text& answer) override;
    // Every argument is optional; one that is given must not be empty.
    Single<CreateUserData> validateCreateUser(const Text& name, const Text& fathersName,
                                              const Text& mothersName, const Text& emailAddress,
                                              const Text& phoneNumber, const Device& device,
                                              const Text& password, const Text& username,
                                              const Text& confirmationCode,
                                              const Text& terms) override;
    Single<CreateDeviceData> validateCreateDevice(const std::string& deviceId,
                                                  const std::string& model,
                                                  const std::string& type) override;
    // Delegates to validateGetToken.
    Single<Device> validateLogout(const Device& device) override;
    Single<ProfileData> validateProfile(const ProfileData& profile) override;
    Single<MetadataData> validateMetadata(const std::string& username, const std::string& key,
                                          const std::string& value) override;
    // Only sivlanId is checked.
    Single<MetadataQueryData> validateMetadataQuery(const std::string& sivlanId,
                                                    const Text& key) override;
    Single<SendVerificationCodeData> validateSendVerificationCode(
        const std::string& username) override;
    // Throws, instead of failing the stream, when userName is absent; an empty userName or value
    // fails the stream.
    Single<NIPData> validateCreateNIP(const NIPData& nip) override;
    Single<ValidateNIPData> validateValidateNIP(const ValidateNIPData& nip) override;
    // Turns an accepted code answer into the data that confirms the user, and a rejected one into
    // a failure.
    Single<CreateUserData> validateOTPTResponse(const ValidateOTPTData& request,
                                                const ValidateOTPTResponse& response) override;

    // The sign-in checks behind `validate`.
    ValidationResponse validations(const std::string& username, const std::string& password,
                                   const Text& newPassword, const Device& device) const;
};

}  // namespace tarvo::login
