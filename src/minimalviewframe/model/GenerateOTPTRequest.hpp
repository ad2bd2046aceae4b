#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

// A one-time code for a phone number, published on "generateOTPT".
struct GenerateOTPTRequest : record::Value<GenerateOTPTRequest> {
    std::string mdn;

    GenerateOTPTRequest() = default;
    explicit GenerateOTPTRequest(std::string mdn) : mdn(std::move(mdn)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.GenerateOTPTRequest",
                              record::required("mdn", &GenerateOTPTRequest::mdn));
    }
};

}  // namespace tarvo::minimalviewframe
