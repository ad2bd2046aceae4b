#pragma once

#include "foundation/rx/Single.hpp"
#include "login/model/core/domain/TokenData.hpp"

namespace tarvo::login {

// The session token in the encrypted state store, reached through the secure-state topics of
// the calling thread's bus; every exchange is answered during the call.
class EventBusClientService {
  public:
    virtual ~EventBusClientService() = default;

    virtual foundation::rx::Single<TokenData> getToken() = 0;
    // Whether the store accepted the write.
    virtual bool saveToken(const TokenData& token) = 0;
    // Whether the store blanked the token.
    virtual bool removeToken() = 0;
    // Primes the store at start-up; whether it answered.
    virtual bool initializeRepository() = 0;
};

}  // namespace tarvo::login
