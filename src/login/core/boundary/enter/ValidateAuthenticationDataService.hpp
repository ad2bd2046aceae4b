#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/rx/Single.hpp"
#include "login/model/core/domain/ChangePasswordData.hpp"
#include "login/model/core/domain/ConfirmForgotPasswordData.hpp"
#include "login/model/core/domain/CreateDeviceData.hpp"
#include "login/model/core/domain/CreateUserData.hpp"
#include "login/model/core/domain/DeviceData.hpp"
#include "login/model/core/domain/ForgotPasswordData.hpp"
#include "login/model/core/domain/LoginCredentialsNewPassword.hpp"
#include "login/model/core/domain/MetadataData.hpp"
#include "login/model/core/domain/MetadataQueryData.hpp"
#include "login/model/core/domain/NIPData.hpp"
#include "login/model/core/domain/ProfileData.hpp"
#include "login/model/core/domain/SendVerificationCodeData.hpp"
#include "login/model/core/domain/ValidateNIPData.hpp"
#include "login/model/core/domain/ValidateOTPTData.hpp"
#include "login/model/core/domain/ValidateOTPTResponse.hpp"

namespace tarvo::login {

// Checks every login input before any backend call. Each operation returns a stream that is
// already settled: the record the use case goes on with, or a failure whose message is the
// sentence shown to the user. Lengths count UTF-16 code units; an absent optional argument
// passes its checks. An absent device is a null pointer.
class ValidateAuthenticationDataService {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;
    using Device = std::shared_ptr<DeviceData>;
    using Text = std::optional<std::string>;

    virtual ~ValidateAuthenticationDataService() = default;

    virtual Single<LoginCredentialsNewPassword> validate(const std::string& username,
                                                         const std::string& password,
                                                         const Text& newPassword,
                                                         const Device& device) = 0;
    // The device as given (null when absent).
    virtual Single<Device> validateGetToken(const Device& device) = 0;
    // The two passwords, without the device.
    virtual Single<ChangePasswordData> validateChangePassword(const std::string& previousPassword,
                                                              const std::string& newPassword,
                                                              const Device& device) = 0;
    virtual Single<ConfirmForgotPasswordData> validateConfirmForgotPassword(
        const std::string& username, const std::string& password,
        const std::string& confirmationCode) = 0;
    virtual Single<ForgotPasswordData> validateForgotPassword(const std::string& username,
                                                              const Text& question,
                                                              const Text& answer) = 0;
    virtual Single<CreateUserData> validateCreateUser(const Text& name, const Text& fathersName,
                                                      const Text& mothersName,
                                                      const Text& emailAddress,
                                                      const Text& phoneNumber, const Device& device,
                                                      const Text& password, const Text& username,
                                                      const Text& confirmationCode,
                                                      const Text& terms) = 0;
    // A device record whose identity id is the device id, active.
    virtual Single<CreateDeviceData> validateCreateDevice(const std::string& deviceId,
                                                          const std::string& model,
                                                          const std::string& type) = 0;
    // The device as given (null when absent).
    virtual Single<Device> validateLogout(const Device& device) = 0;
    virtual Single<ProfileData> validateProfile(const ProfileData& profile) = 0;
    virtual Single<MetadataData> validateMetadata(const std::string& username,
                                                  const std::string& key,
                                                  const std::string& value) = 0;
    virtual Single<MetadataQueryData> validateMetadataQuery(const std::string& sivlanId,
                                                            const Text& key) = 0;
    virtual Single<SendVerificationCodeData> validateSendVerificationCode(
        const std::string& username) = 0;
    // Throws when the record's userName is absent.
    virtual Single<NIPData> validateCreateNIP(const NIPData& nip) = 0;
    // Throws when the record's userName is absent.
    virtual Single<ValidateNIPData> validateValidateNIP(const ValidateNIPData& nip) = 0;
    // The sign-up confirmation record (user name and code) when the host accepted the code.
    virtual Single<CreateUserData> validateOTPTResponse(const ValidateOTPTData& request,
                                                        const ValidateOTPTResponse& response) = 0;
};

}  // namespace tarvo::login
