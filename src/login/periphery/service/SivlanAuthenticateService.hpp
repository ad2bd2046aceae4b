#pragma once

#include <memory>
#include <optional>
#include <string>

#include "login/core/boundary/enter/AuthenticateService.hpp"
#include "login/periphery/service/IdentityRequestFrame.hpp"
#include "login/periphery/service/LoginEnvironment.hpp"

namespace tarvo::login {

// The client of the identity gateway and of the metadata and PIN gateway (see
// AuthenticateService). Paths are appended to `baseUrl` as they are; the metadata and PIN
// operations go to the second gateway, with the bearer token and without the gateway key.
//
// Every value put into a hand-built body is JSON-escaped and every query value percent-encoded;
// the log lines show the bodies' keys, never the passwords, codes, tokens, PINs and profile
// identifiers they carry.
class SivlanAuthenticateService final : public AuthenticateService {
  public:
    // The identity gateway of the installed login environment (LoginModule).
    SivlanAuthenticateService();
    explicit SivlanAuthenticateService(std::string baseUrl);
    // The environment's identity gateway.
    explicit SivlanAuthenticateService(std::shared_ptr<const LoginEnvironment> environment);
    SivlanAuthenticateService(std::string baseUrl,
                              std::shared_ptr<const LoginEnvironment> environment);

    Single<TokenData> login(const std::string& username, const std::string& password,
                            const Text& newPassword, const Device& device) override;
    Single<TokenData> refreshToken(const TokenData& token, const Device& device) override;
    Single<std::string> userInfo(const TokenData& token, bool complete) override;
    Single<std::string> changePassword(const std::string& previousPassword,
                                       const std::string& newPassword, const TokenData& token,
                                       const Device& device) override;
    Single<std::string> confirmForgotPassword(const std::string& username,
                                              const std::string& password,
                                              const std::string& confirmationCode) override;
    Single<ForgotPasswordResponse> forgotPassword(const std::string& username, const Text& question,
                                                  const Text& answer) override;
    Single<CreateUserResponse> createUser(const Text& name, const Text& fathersName,
                                          const Text& mothersName, const Text& emailAddress,
                                          const Text& phoneNumber, const Device& device,
                                          const Text& password, const Text& username,
                                          const Text& confirmationCode, const Text& terms) override;
    Single<LogoutResponse> logout(const TokenData& token, const Device& device) override;
    Single<CreateDeviceResponse> createDevice(const std::string& deviceId, const std::string& model,
                                              const std::string& sivlanId, const std::string& type,
                                              bool active) override;
    Single<ProfileData> createProfile(const ProfileData& profile) override;
    Single<MetadataDataResponse> addMetadataToProfile(
        const std::string& username, const std::string& key, const std::string& value,
        const std::optional<TokenData>& token) override;
    Single<std::string> queryMetadataFromProfile(const std::string& sivlanId, const Text& key,
                                                 const TokenData& token) override;
    Single<SendVerificationCodeDataResponse> sendVerificationCode(
        const std::string& username) override;
    Single<NIPDataResponse> createNIP(const NIPData& nip, const TokenData& token) override;
    Single<ValidateNIPDataResponse> validateNIP(const ValidateNIPData& nip,
                                                const TokenData& token) override;

  private:
    // Which gateway a request goes to: the identity gateway takes the gateway key, the metadata
    // and PIN gateway does not.
    enum class Gateway { Identity, MetadataAndPin };

    IdentityCall call(std::string operation, std::string method, std::string url, Gateway gateway,
                      const TokenData* bearer, std::optional<std::string> body) const;
    // A POST of `body` to the identity gateway's `path`, with the gateway key.
    IdentityCall identityPost(std::string operation, const std::string& path,
                              std::string body) const;
    // A POST of `body` to the metadata and PIN gateway, with the bearer token when given.
    IdentityCall gatewayPost(std::string operation, const std::string& path, std::string body,
                             const TokenData* bearer) const;

    std::string baseUrl_;
    std::string gatewayUrl_;
    std::string apiKey_;
    IdentityRequestFrame frame_;
};

}  // namespace tarvo::login
