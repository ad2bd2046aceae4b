#include "login/configuration/LoginParameters.hpp"

#include "foundation/record/Record.hpp"
#include "login/model/DeviceDataChild.hpp"
#include "platform/LogMask.hpp"
#include "platform/Secret.hpp"

namespace tarvo::login {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

}  // namespace

std::string LoginParameters::trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::shared_ptr<DeviceData> LoginParameters::device(const std::string& text) {
    if (text.size() <= 2 || text.front() != '{' || text.back() != '}') return nullptr;
    return std::make_shared<DeviceData>(
        foundation::record::read<DeviceDataChild>(text, foundation::record::Mode::Strict));
}

std::string LoginParameters::shown(std::string_view text, Secrets secrets) {
    switch (secrets) {
        case Secrets::Profile:
            return platform::LogMask::maskedProfile(text);
        case Secrets::Pin:
            return platform::LogMask::maskedJson(text, {"value", "nip"});
        case Secrets::Code:
            return platform::LogMask::maskedJson(text, {"otp"});
        case Secrets::PasswordRecovery:
            return platform::LogMask::maskedJson(text, {"password", "confirmationCode"});
    }
    return platform::masked(text);
}

}  // namespace tarvo::login
