/*
 * Sets the contract through which callers reach the identity use cases; LoginUserStory implements
 * it over the six ports. The session token links the calls: login stores it, getToken and logout
 * read it back, and removeToken blanks it. Callers therefore pass no token, and getToken or logout
 * without a stored one ends in the failure "No existe token".
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/rx/Single.hpp"
#include "login/model/core/domain/CreateDeviceResponse.hpp"
#include "login/model/core/domain/CreateUserResponse.hpp"
#include "login/model/core/domain/DeviceData.hpp"
#include "login/model/core/domain/ForgotPasswordResponse.hpp"
#include "login/model/core/domain/GenerateOTPTData.hpp"
#include "login/model/core/domain/GenerateOTPTResponse.hpp"
#include "login/model/core/domain/LogoutResponse.hpp"
#include "login/model/core/domain/MetadataDataResponse.hpp"
#include "login/model/core/domain/NIPData.hpp"
#include "login/model/core/domain/NIPDataResponse.hpp"
#include "login/model/core/domain/ProfileData.hpp"
#include "login/model/core/domain/SendVerificationCodeDataResponse.hpp"
#include "login/model/core/domain/TokenData.hpp"
#include "login/model/core/domain/ValidateNIPData.hpp"
#include "login/model/core/domain/ValidateNIPDataResponse.hpp"
#include "login/model/core/domain/ValidateOTPTData.hpp"

namespace tarvo::login {

// The identity use cases, one per identity topic. Every operation starts its work when called
// and answers one value or one failure whose message is the sentence for the user. A failure
// found while the operation is being called may also be thrown.
//
// An absent device is a null pointer.
class LoginUserStoryService {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;
    using Device = std::shared_ptr<DeviceData>;
    using Text = std::optional<std::string>;

    virtual ~LoginUserStoryService() = default;

    // Success means the token is already in the store. If the store refuses it, the token is sent
    // for revocation and the caller gets a failure instead.
    virtual Single<TokenData> login(const std::string& username, const std::string& password,
                                    const Text& newPassword, const Device& device) = 0;
    // Both login and logout blank the user's cached info, so text kept from an earlier session is
    // not carried into the next one.
    virtual Single<std::string> getUserInfo() = 0;
    // The complete form is the one whose "username" field supplies the identity id.
    virtual Single<std::string> getUserInfoComplete() = 0;
    // The access token, refreshed first when it has expired.
    virtual Single<std::string> getToken(const Device& device) = 0;
    // The port answers {"status":"success"} for any accepted change, so the text carries no
    // further detail from the backend.
    virtual Single<std::string> changePassword(const std::string& previousPassword,
                                               const std::string& newPassword,
                                               const Device& device) = 0;
    // `question` and `answer` may be absent; validation checks them only when they are given.
    virtual Single<ForgotPasswordResponse> forgotPassword(const std::string& username,
                                                          const Text& question,
                                                          const Text& answer) = 0;
    virtual Single<std::string> confirmForgotPassword(const std::string& username,
                                                      const std::string& password,
                                                      const std::string& confirmationCode) = 0;
    // The port reads a call carrying only `username` and `confirmationCode` as the confirmation of
    // an earlier sign-up. Absent optional arguments pass validation, which leaves room for such a
    // partial call.
    virtual Single<CreateUserResponse> createUser(const Text& name, const Text& fathersName,
                                                  const Text& mothersName, const Text& emailAddress,
                                                  const Text& phoneNumber, const Device& device,
                                                  const Text& password, const Text& username,
                                                  const Text& confirmationCode,
                                                  const Text& terms) = 0;
    // An expired token is refreshed before it is revoked. The stored token is blanked only when
    // the response reports success, so after a refusal it is still there for another attempt.
    virtual Single<LogoutResponse> logout(const Device& device) = 0;
    // `active` is accepted and not used: devices are always registered active.
    virtual Single<CreateDeviceResponse> createDevice(const std::string& deviceId,
                                                      const std::string& model,
                                                      const std::string& type, bool active) = 0;
    // The port yields the profile as the backend returns it, which need not equal the argument.
    virtual Single<ProfileData> createProfile(const ProfileData& profile) = 0;
    virtual Single<MetadataDataResponse> addMetadataToProfile(const std::string& key,
                                                              const std::string& value) = 0;
    // The port narrows its answer to one key only when `key` is present and not empty.
    virtual Single<std::string> queryMetadataFromProfile(const Text& key) = 0;
    virtual Single<SendVerificationCodeDataResponse> sendVerificationCode(
        const std::string& username) = 0;
    // {"removed":true} when the store blanked the token, else {"removed":false}.
    virtual Single<std::string> removeToken() = 0;
    // At the port, a PIN the gateway does not accept can arrive as an ordinary answer with status
    // "ERROR", so read the status and do not rely on the failure path alone. Validation throws
    // when the record has no userName.
    virtual Single<NIPDataResponse> createNIP(const NIPData& nip) = 0;
    virtual Single<ValidateNIPDataResponse> validateNIP(const ValidateNIPData& nip) = 0;
    virtual Single<ProfileData> getProfile() = 0;
    // The answer depends on a reply from the host application; without one the port's stream never
    // settles. A number shorter than 3 characters makes the port throw during the call.
    virtual Single<GenerateOTPTResponse> generateOTPT(const GenerateOTPTData& data) = 0;
    // The result is a sign-up answer, not a one-time-password answer: once the host accepts the
    // code, validation turns it into a confirmation record holding the user name and code.
    virtual Single<CreateUserResponse> validateOTPT(const ValidateOTPTData& data) = 0;
};

}  // namespace tarvo::login
