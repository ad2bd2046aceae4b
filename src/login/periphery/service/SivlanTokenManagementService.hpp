#pragma once

#include <cstdint>

#include "login/core/boundary/enter/TokenManagementService.hpp"

namespace tarvo::login {

// The login use cases' token port: storage goes through a fresh SivlanEventBusClientService
// for every call, expiry is judged from the access token's payload and the login module's
// clock. Process-wide and stateless.
class SivlanTokenManagementService final : public TokenManagementService {
  public:
    static SivlanTokenManagementService& shared();

    bool saveToken(const TokenData& token) override;
    foundation::rx::Single<TokenData> getToken() override;
    // True when the payload's "exp" lies before now, with no margin. Throws the JWT reader's
    // failure when the payload cannot be read.
    bool isTokenExpired(const TokenData& token) override;
    bool removeToken() override;

  private:
    SivlanTokenManagementService() = default;

    static bool tokenExpired(std::int32_t expiry);
};

}  // namespace tarvo::login
