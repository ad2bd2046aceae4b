#pragma once

#include "minimalviewframe/model/OtpValidationRecord.hpp"

namespace tarvo::minimalviewframe {

// A one-time password to check for a sign-up, published on "validateOTPT".
struct ValidateOTPTRequest : OtpValidationRecord<ValidateOTPTRequest> {
    using OtpValidationRecord::OtpValidationRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ValidateOTPTRequest");
    }
};

}  // namespace tarvo::minimalviewframe
