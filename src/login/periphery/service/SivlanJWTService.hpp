#pragma once

#include "login/core/boundary/enter/JWTService.hpp"

namespace tarvo::login {

// Reads the payload of the access token (a JSON Web Token, never verified) and the identity
// backend's user-info text. Stateless.
class SivlanJWTService final : public JWTService {
  public:
    Single<std::string> decrypt(const TokenData& token) override;
    Single<std::int32_t> getActTime(const TokenData& token) override;
    Single<std::string> getSivlanId(const std::string& userInfo) override;
    Single<ProfileData> getProfileFromString(const std::string& userInfo) override;
    Single<std::string> getUsername(const TokenData& token) override;
};

}  // namespace tarvo::login
