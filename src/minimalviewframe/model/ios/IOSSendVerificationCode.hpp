#pragma once

#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "sendVerificationCode". A plain object: equal only to itself.
struct IOSSendVerificationCode : record::Identity<IOSSendVerificationCode> {
    std::string username;

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ios.IOSSendVerificationCode",
            record::required("username", &IOSSendVerificationCode::username));
    }
};

}  // namespace tarvo::minimalviewframe
