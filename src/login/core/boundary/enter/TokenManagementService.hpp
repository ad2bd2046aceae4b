#pragma once

#include "foundation/rx/Single.hpp"
#include "login/model/core/domain/TokenData.hpp"

namespace tarvo::login {

// The stored session token, kept in the encrypted state store through the bus. Every operation
// runs on the calling thread and is answered during the call; on a thread whose bus does not
// serve the secure-state topics the operations throw "No fué posible obtener el token"
// (getToken) or "No fué posible almacenar el token" (the others).
class TokenManagementService {
  public:
    virtual ~TokenManagementService() = default;

    // Whether the store accepted the write.
    virtual bool saveToken(const TokenData& token) = 0;
    // The stored token; fails with "No existe token" when none is stored.
    virtual foundation::rx::Single<TokenData> getToken() = 0;
    // Whether the access token's expiry time has passed. Throws when its payload cannot be read.
    virtual bool isTokenExpired(const TokenData& token) = 0;
    // Whether the store blanked the token.
    virtual bool removeToken() = 0;
};

}  // namespace tarvo::login
