#pragma once

#include <string>

namespace tarvo::login {

// Turns the error body of a failed identity or gateway answer into the one sentence the user is
// shown. Two answers mean the session is over, and remove the stored token first.
class LoginBadResponseManager {
  public:
    static LoginBadResponseManager& shared();

    // Reads `json` strictly as the backend's error record and maps its description through the
    // table of known causes. Throws the reader's failure when `json` is not such a record, and
    // the token store's failure when the token cannot be removed.
    std::string getCause(const std::string& json) const;

  private:
    LoginBadResponseManager() = default;
};

}  // namespace tarvo::login
