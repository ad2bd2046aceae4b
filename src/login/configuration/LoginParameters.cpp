/*
 * Prepares the parameter texts of identity topics: trims them and reads the optional device.
 */
#include "login/configuration/LoginParameters.hpp"

#include "foundation/record/Record.hpp"
#include "login/model/DeviceDataChild.hpp"

namespace tarvo::login {

namespace {

// Six ASCII characters only, so a no-break space at either end stays, unlike with the foundation's
// trimWhiteSpace.
constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

}  // namespace

std::string LoginParameters::trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    // Empty or blank text ends here; otherwise substr would be called with npos and throw.
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::shared_ptr<DeviceData> LoginParameters::device(const std::string& text) {
    // Nothing is trimmed here, so " {...}" means no device unless the caller has trimmed it, as
    // the Trimmed rule does for both topics. "{}" has just two characters and also gives null.
    if (text.size() <= 2 || text.front() != '{' || text.back() != '}') return nullptr;
    return std::make_shared<DeviceData>(
        foundation::record::read<DeviceDataChild>(text, foundation::record::Mode::Strict));
}

}  // namespace tarvo::login
