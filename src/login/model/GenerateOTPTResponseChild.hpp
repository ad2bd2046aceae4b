#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The host's answer to a one-time-code request ("GENERAR_OTP_T_RESPONSE"), written again as
// the answer of "generateOTPT". A plain object: equal only to itself.
struct GenerateOTPTResponseChild : record::Identity<GenerateOTPTResponseChild> {
    std::string responseCode;
    std::optional<std::string> responseMessage;
    bool isMercova = false;
    std::string ivrPhoneNumber;

    static constexpr auto fields() {
        using G = GenerateOTPTResponseChild;
        return record::fields("com.orvalis.microapps.login.model.GenerateOTPTResponseChild",
                              record::required("responseCode", &G::responseCode),
                              record::optional("responseMessage", &G::responseMessage),
                              record::required("isMercova", &G::isMercova),
                              record::required("ivrPhoneNumber", &G::ivrPhoneNumber));
    }
};

}  // namespace tarvo::login
