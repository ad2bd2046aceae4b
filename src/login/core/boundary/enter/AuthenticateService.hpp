#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/rx/Single.hpp"
#include "login/model/core/domain/CreateDeviceResponse.hpp"
#include "login/model/core/domain/CreateUserResponse.hpp"
#include "login/model/core/domain/DeviceData.hpp"
#include "login/model/core/domain/ForgotPasswordResponse.hpp"
#include "login/model/core/domain/LogoutResponse.hpp"
#include "login/model/core/domain/MetadataDataResponse.hpp"
#include "login/model/core/domain/NIPData.hpp"
#include "login/model/core/domain/NIPDataResponse.hpp"
#include "login/model/core/domain/ProfileData.hpp"
#include "login/model/core/domain/SendVerificationCodeDataResponse.hpp"
#include "login/model/core/domain/TokenData.hpp"
#include "login/model/core/domain/ValidateNIPData.hpp"
#include "login/model/core/domain/ValidateNIPDataResponse.hpp"

namespace tarvo::login {

// The identity backend and the profile-metadata and PIN gateway, one HTTP request per
// operation. Every operation must be called on the main thread (a call from another thread
// throws before anything is sent) and returns at once a stream that settles later, on the main
// thread, with the answer or with a failure whose message is the sentence shown to the user.
//
// An absent device is a null pointer.
class AuthenticateService {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;
    using Device = std::shared_ptr<DeviceData>;
    using Text = std::optional<std::string>;

    virtual ~AuthenticateService() = default;

    // Sign-in: exchanges the credentials for a session token.
    virtual Single<TokenData> login(const std::string& username, const std::string& password,
                                    const Text& newPassword, const Device& device) = 0;
    // Exchanges the token's refresh token for a new token; the new token keeps the old refresh
    // token when the answer carries none. The caller saves it.
    virtual Single<TokenData> refreshToken(const TokenData& token, const Device& device) = 0;
    // The user-info text, unchanged; the complete form when `complete`.
    virtual Single<std::string> userInfo(const TokenData& token, bool complete) = 0;
    // Yields {"status":"success"} for any accepted answer.
    virtual Single<std::string> changePassword(const std::string& previousPassword,
                                               const std::string& newPassword,
                                               const TokenData& token, const Device& device) = 0;
    // Yields {"status":"success"} for any accepted answer.
    virtual Single<std::string> confirmForgotPassword(const std::string& username,
                                                      const std::string& password,
                                                      const std::string& confirmationCode) = 0;
    virtual Single<ForgotPasswordResponse> forgotPassword(const std::string& username,
                                                          const Text& question,
                                                          const Text& answer) = 0;
    // Sign-up; with only `username` and `confirmationCode` it confirms a sign-up.
    virtual Single<CreateUserResponse> createUser(const Text& name, const Text& fathersName,
                                                  const Text& mothersName, const Text& emailAddress,
                                                  const Text& phoneNumber, const Device& device,
                                                  const Text& password, const Text& username,
                                                  const Text& confirmationCode,
                                                  const Text& terms) = 0;
    // Revokes the token at the backend. The request is sent when this is called, whether or not
    // anybody reads the stream.
    virtual Single<LogoutResponse> logout(const TokenData& token, const Device& device) = 0;
    virtual Single<CreateDeviceResponse> createDevice(const std::string& deviceId,
                                                      const std::string& model,
                                                      const std::string& sivlanId,
                                                      const std::string& type, bool active) = 0;
    // Stores the profile and yields it as the backend returns it.
    virtual Single<ProfileData> createProfile(const ProfileData& profile) = 0;
    // Without a token the request goes without "Authorization" (sign-up and one-time-password
    // flows).
    virtual Single<MetadataDataResponse> addMetadataToProfile(
        const std::string& username, const std::string& key, const std::string& value,
        const std::optional<TokenData>& token) = 0;
    // The backend's answer text, unchanged; for one key when `key` is present and not empty.
    virtual Single<std::string> queryMetadataFromProfile(const std::string& sivlanId,
                                                         const Text& key,
                                                         const TokenData& token) = 0;
    virtual Single<SendVerificationCodeDataResponse> sendVerificationCode(
        const std::string& username) = 0;
    // Status "OK" when the gateway accepted the PIN, "ERROR" otherwise; never a failure for an
    // accepted answer.
    virtual Single<NIPDataResponse> createNIP(const NIPData& nip, const TokenData& token) = 0;
    virtual Single<ValidateNIPDataResponse> validateNIP(const ValidateNIPData& nip,
                                                        const TokenData& token) = 0;
};

}  // namespace tarvo::login
