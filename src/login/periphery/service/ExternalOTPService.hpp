#pragma once

#include "login/core/boundary/enter/OTPService.hpp"

namespace tarvo::login {

// Asks the host application for one-time passwords over the calling thread's bus: subscribes a
// one-shot reply handler on the reply topic, then publishes the request; the first reply
// settles the result, is answered "OK" (or with its failure) and removes the subscription.
// The number goes out without its first three characters. Stateless.
class ExternalOTPService final : public OTPService {
  public:
    Single<GenerateOTPTResponse> sendOTPRequest(const std::string& mdn) override;
    // Throws for a number shorter than 3 characters, and the bus's failure when the host does
    // not serve "GENERAR_OTP_T" (the reply subscription is removed first).
    Single<GenerateOTPTResponse> sendOTPRequest(const GenerateOTPTData& data) override;
    // As sendOTPRequest, on "VALIDAR_OTP_T"; the record's userName is not sent.
    Single<ValidateOTPTResponse> validateOTP(const ValidateOTPTData& data) override;
};

}  // namespace tarvo::login
