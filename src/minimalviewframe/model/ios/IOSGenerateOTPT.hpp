#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "generateOTPT": the phone number the code is sent to.
struct IOSGenerateOTPT : record::Value<IOSGenerateOTPT> {
    std::string mdn;

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ios.IOSGenerateOTPT",
                              record::required("mdn", &IOSGenerateOTPT::mdn));
    }
};

}  // namespace tarvo::minimalviewframe
