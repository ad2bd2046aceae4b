#pragma once

#include <memory>
#include <string>

#include "login/core/boundary/enter/AuthenticateService.hpp"
#include "login/core/boundary/enter/JWTService.hpp"
#include "login/core/boundary/enter/OTPService.hpp"
#include "login/core/boundary/enter/StorageService.hpp"
#include "login/core/boundary/enter/TokenManagementService.hpp"
#include "login/core/boundary/enter/ValidateAuthenticationDataService.hpp"
#include "login/core/boundary/exit/LoginUserStoryService.hpp"

namespace tarvo::login {

// The identity use cases as chains of the six identity ports. One instance serves one request;
// every operation keeps the instance alive until its answer has been given, so the caller may
// let go of it as soon as an operation has returned. Main thread only.
class LoginUserStory final : public LoginUserStoryService,
                             public std::enable_shared_from_this<LoginUserStory> {
  public:
    LoginUserStory(
        std::shared_ptr<ValidateAuthenticationDataService> validateAuthenticationDataService,
        std::shared_ptr<AuthenticateService> authenticateService,
        std::shared_ptr<TokenManagementService> tokenManagementService,
        std::shared_ptr<JWTService> jwtService, std::shared_ptr<OTPService> otpService,
        std::shared_ptr<StorageService> storageService);

    // Sign-in, session token and sign-out.
    Single<TokenData> login(const std::string& username, const std::string& password,
                            const Text& newPassword, const Device& device) override;
    Single<std::string> getToken(const Device& device) override;
    Single<std::string> removeToken() override;
    Single<LogoutResponse> logout(const Device& device) override;

    // Password change and recovery.
    Single<std::string> changePassword(const std::string& previousPassword,
                                       const std::string& newPassword,
                                       const Device& device) override;
    Single<ForgotPasswordResponse> forgotPassword(const std::string& username, const Text& question,
                                                  const Text& answer) override;
    Single<std::string> confirmForgotPassword(const std::string& username,
                                              const std::string& password,
                                              const std::string& confirmationCode) override;

    // User info and profile.
    Single<std::string> getUserInfo() override;
    Single<std::string> getUserInfoComplete() override;
    Single<ProfileData> getProfile() override;
    Single<ProfileData> createProfile(const ProfileData& profile) override;

    // Profile metadata and PIN.
    Single<MetadataDataResponse> addMetadataToProfile(const std::string& key,
                                                      const std::string& value) override;
    Single<std::string> queryMetadataFromProfile(const Text& key) override;
    Single<NIPDataResponse> createNIP(const NIPData& nip) override;
    Single<ValidateNIPDataResponse> validateNIP(const ValidateNIPData& nip) override;

    // Sign-up and one-time passwords.
    Single<CreateUserResponse> createUser(const Text& name, const Text& fathersName,
                                          const Text& mothersName, const Text& emailAddress,
                                          const Text& phoneNumber, const Device& device,
                                          const Text& password, const Text& username,
                                          const Text& confirmationCode, const Text& terms) override;
    Single<CreateDeviceResponse> createDevice(const std::string& deviceId, const std::string& model,
                                              const std::string& type, bool active) override;
    Single<SendVerificationCodeDataResponse> sendVerificationCode(
        const std::string& username) override;
    Single<GenerateOTPTResponse> generateOTPT(const GenerateOTPTData& data) override;
    Single<CreateUserResponse> validateOTPT(const ValidateOTPTData& data) override;

  private:
    // Whether the fresh-token step prints its expiry line.
    enum class ExpiryLine { Printed, Silent };

    ValidateAuthenticationDataService& validateAuthenticationDataService() const {
        return *validateAuthenticationDataService_;
    }
    AuthenticateService& authenticateService() const { return *authenticateService_; }
    TokenManagementService& tokenManagementService() const { return *tokenManagementService_; }
    JWTService& jwtService() const { return *jwtService_; }
    OTPService& otpService() const { return *otpService_; }
    StorageService& storageService() const { return *storageService_; }

    // `outcome`, with this use case (and so its ports and their HTTP clients) kept alive until
    // it settles: the caller may drop the use case while a request is in flight.
    template <class T>
    Single<T> held(Single<T> outcome) {
        auto self = shared_from_this();
        outcome.subscribe([self](const T&) {}, [self](const foundation::Failure&) {});
        return outcome;
    }
    // The stored token, refreshed with `device` and saved again when it has expired.
    Single<TokenData> freshToken(ExpiryLine line, const Device& device);
    // The identity id of the token's user: "username" of the complete user info.
    Single<std::string> identityId(const TokenData& token);
    // The user info of the token's user, from the cache entry user + `suffix` when it holds
    // text, else fetched and cached there.
    Single<std::string> cachedUserInfo(const std::string& suffix, bool complete);
    // Blanks both cached user-info entries of `user`; the writes' answers are not read.
    void clearUserInfo(const std::string& user);
    // Stores a fresh sign-in token, revoking it when the store refuses it.
    Single<TokenData> keepToken(const TokenData& token, const Device& device,
                                const std::string& refusal);

    std::shared_ptr<ValidateAuthenticationDataService> validateAuthenticationDataService_;
    std::shared_ptr<AuthenticateService> authenticateService_;
    std::shared_ptr<TokenManagementService> tokenManagementService_;
    std::shared_ptr<JWTService> jwtService_;
    std::shared_ptr<OTPService> otpService_;
    std::shared_ptr<StorageService> storageService_;
};

}  // namespace tarvo::login
