#pragma once

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The PIN gateway's answer to a validation. A plain object: equal only to itself.
struct ValidNipLocalResponse : record::Identity<ValidNipLocalResponse> {
    bool success = false;

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.model.ValidNipLocalResponse",
                              record::required("success", &ValidNipLocalResponse::success));
    }
};

}  // namespace tarvo::login
