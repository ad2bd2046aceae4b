#pragma once

#include "minimalviewframe/model/OtpValidationRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "validateOTPT".
struct IOSValidateOTPT : OtpValidationRecord<IOSValidateOTPT> {
    using OtpValidationRecord::OtpValidationRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSValidateOTPT");
    }
};

}  // namespace tarvo::minimalviewframe
