#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// What the token endpoint issues to a signed-in user: the OAuth 2.0 token answer with the
// OpenID Connect identity token. The one JSON form of a session token, also as it is stored.
struct TokenDataChild : record::Value<TokenDataChild> {
    std::string accessToken;
    std::int32_t expiresIn = 0;
    std::string idToken;
    std::optional<std::string> refreshToken;
    std::string tokenType;

    static constexpr auto fields() {
        using T = TokenDataChild;
        return record::fields(
            "com.orvalis.microapps.login.model.TokenDataChild",
            record::required("accessToken", &T::accessToken).key("access_token"),
            record::required("expiresIn", &T::expiresIn).key("expires_in"),
            record::required("idToken", &T::idToken).key("id_token"),
            record::optional("refreshToken", &T::refreshToken).key("refresh_token"),
            record::required("tokenType", &T::tokenType).key("token_type"));
    }
};

}  // namespace tarvo::login
