#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "login/model/core/domain/DeviceData.hpp"

namespace tarvo::login {

// How the identity topics take their parameter texts.
class LoginParameters {
  public:
    // The text without leading and trailing white space.
    static std::string trimmed(std::string_view text);
    // The device of "getToken" and "logout": a text longer than two characters that begins
    // with "{" and ends with "}" is read strictly as a device; any other text means none.
    static std::shared_ptr<DeviceData> device(const std::string& text);
};

}  // namespace tarvo::login
