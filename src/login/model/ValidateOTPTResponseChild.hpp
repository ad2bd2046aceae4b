#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The host's verdict on a one-time password ("VALIDAR_OTP_T_RESPONSE"). A plain object: equal
// only to itself.
struct ValidateOTPTResponseChild : record::Identity<ValidateOTPTResponseChild> {
    std::string responseCode;
    std::optional<std::string> responseMessage;
    bool isOtpValid = false;

    static constexpr auto fields() {
        using V = ValidateOTPTResponseChild;
        return record::fields("com.orvalis.microapps.login.model.ValidateOTPTResponseChild",
                              record::required("responseCode", &V::responseCode),
                              record::optional("responseMessage", &V::responseMessage),
                              record::required("isOtpValid", &V::isOtpValid));
    }
};

}  // namespace tarvo::login
