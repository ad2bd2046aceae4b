#pragma once

#include <cstdint>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The payload of the user's access token, read leniently so the token's other claims are
// skipped.
//
// The times stay 32-bit seconds, as the record's peers expect: a payload whose "exp" or
// "auth_time" lies beyond 2038-01-19 fails to read with a number-format failure.
struct PayLoadJWT : record::Value<PayLoadJWT> {
    std::int32_t authTime = 0;
    std::int32_t exp = 0;
    std::string username;

    static constexpr auto fields() {
        using P = PayLoadJWT;
        return record::fields("com.orvalis.microapps.login.model.PayLoadJWT",
                              record::required("authTime", &P::authTime).key("auth_time"),
                              record::required("exp", &P::exp),
                              record::required("username", &P::username));
    }
};

}  // namespace tarvo::login
