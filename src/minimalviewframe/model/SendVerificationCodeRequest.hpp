#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The user whose sign-up verification code is sent again, published on "sendVerificationCode".
struct SendVerificationCodeRequest : record::Value<SendVerificationCodeRequest> {
    std::string username;

    SendVerificationCodeRequest() = default;
    explicit SendVerificationCodeRequest(std::string username) : username(std::move(username)) {}

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.SendVerificationCodeRequest",
            record::required("username", &SendVerificationCodeRequest::username));
    }
};

}  // namespace tarvo::minimalviewframe
