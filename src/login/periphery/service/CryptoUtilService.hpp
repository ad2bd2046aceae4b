#pragma once

#include <string>

namespace tarvo::login {

// The PIN's transformation before it is sent. The gateway expects the PIN as entered, so it is
// the identity; the hook stays so that a digest can be introduced in one place.
class CryptoUtilService {
  public:
    std::string md5(const std::string& text) const { return text; }
};

}  // namespace tarvo::login
