#include "nubrik/otp/OtpService.hpp"

namespace nubrik {

OtpService& OtpService::shared() {
    static OtpService instance;  // initialised once, even when first reads race
    return instance;
}

// Inert until an exchange exists: the completion is dropped with the call's own copy.
void OtpService::sendOtp(const std::string&, bool, const std::string&, bool, SendOtpCompletion) {}

void OtpService::validateOtp(const std::string&, const std::string&, bool, bool,
                             const std::string&, ValidateOtpCompletion) {}

}  // namespace nubrik
