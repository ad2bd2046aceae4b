#pragma once

#include <string>
#include <string_view>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The field table of a one-time password to check for a sign-up, shared by the page's
// arguments and the request published on "validateOTPT", which differ only in their names.
template <class R>
struct OtpValidationRecord : record::Value<R> {
    std::string mdn;
    std::string otp;
    std::string userName;

    OtpValidationRecord() = default;
    OtpValidationRecord(std::string mdn, std::string otp, std::string userName)
        : mdn(std::move(mdn)), otp(std::move(otp)), userName(std::move(userName)) {}

  protected:
    static constexpr auto declare(std::string_view serialName) {
        using V = OtpValidationRecord;
        return record::fields(serialName, record::required("mdn", &V::mdn),
                              record::required("otp", &V::otp),
                              record::required("userName", &V::userName));
    }
};

}  // namespace tarvo::minimalviewframe
