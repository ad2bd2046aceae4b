#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "login/model/core/domain/DeviceData.hpp"

namespace tarvo::login {

// How the identity topics take their parameter texts.
class LoginParameters {
  public:
    // The secret members of a parameter text that a log line must not show.
    enum class Secrets { Profile, Pin, Code, PasswordRecovery };

    // The text without leading and trailing white space.
    static std::string trimmed(std::string_view text);
    // The device of "getToken" and "logout": a text longer than two characters that begins
    // with "{" and ends with "}" is read strictly as a device; any other text means none.
    static std::shared_ptr<DeviceData> device(const std::string& text);
    // `text` as a log line may show it: the secret members masked. A text that cannot be read
    // as JSON but names a secret member is masked whole.
    static std::string shown(std::string_view text, Secrets secrets);
};

}  // namespace tarvo::login
