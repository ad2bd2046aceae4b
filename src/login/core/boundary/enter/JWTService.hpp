#pragma once

#include <cstdint>
#include <string>

#include "foundation/rx/Single.hpp"
#include "login/model/core/domain/ProfileData.hpp"
#include "login/model/core/domain/TokenData.hpp"

namespace tarvo::login {

// Reads the access token's payload (never verified) and the identity backend's user-info text.
//
// The token operations answer with a settled stream: an access token whose payload cannot be
// read fails the stream. The user-info operations read the text during the call and throw the
// reader's failure when it cannot be read.
class JWTService {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;

    virtual ~JWTService() = default;

    // The decoded payload text of the access token.
    virtual Single<std::string> decrypt(const TokenData& token) = 0;
    // The payload's "exp", seconds since 1970.
    virtual Single<std::int32_t> getActTime(const TokenData& token) = 0;
    // The user info's "username": the user's identity id.
    virtual Single<std::string> getSivlanId(const std::string& userInfo) = 0;
    // The user's profile built from the user info.
    virtual Single<ProfileData> getProfileFromString(const std::string& userInfo) = 0;
    // The payload's "username".
    virtual Single<std::string> getUsername(const TokenData& token) = 0;
};

}  // namespace tarvo::login
