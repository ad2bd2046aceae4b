#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdknubrik/nubrik/Export.hpp"
#include "sdknubrik/nubrik/otp/model/GetConsumerDataModel.hpp"
#include "sdknubrik/nubrik/otp/model/ValidateOTPModel.hpp"

namespace nubrik {

// The one-time-password service surface: send an OTP, validate one.
//
// No exchange stands behind it yet. Both operations return at once and do nothing: they send
// nothing, store nothing, start nothing, keep no reference to the completion and never call it,
// whatever the arguments hold. A caller that waits for the completion waits forever.
//
// Any thread may use the service.
class NUBRIK_EXPORT OtpService final {
public:
    using SendOtpCompletion =
        std::function<void(std::optional<GetConsumerDataModel>, std::optional<std::string>)>;
    using ValidateOtpCompletion =
        std::function<void(std::optional<ValidateOTPModel>, std::optional<std::string>)>;

    // The one instance, made on the first call (concurrent first calls still make one) and kept
    // to the end of the process.
    static OtpService& shared();

    OtpService(const OtpService&) = delete;
    OtpService& operator=(const OtpService&) = delete;

    // `text` is the operation's unlabelled first argument.
    void sendOtp(const std::string& text, bool registerTarvopay, const std::string& consumerKey,
                 bool validateN2, SendOtpCompletion completion);
    void validateOtp(const std::string& text, const std::string& otp, bool isRegister,
                     bool sendSMS, const std::string& consumerKey,
                     ValidateOtpCompletion completion);

private:
    OtpService() = default;
};

}  // namespace nubrik
