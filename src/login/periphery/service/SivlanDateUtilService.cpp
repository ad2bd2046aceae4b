#include "login/periphery/service/SivlanDateUtilService.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "foundation/record/NumberFormatFailure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

// Decimal notation only: no hexadecimal, infinity or NaN, which strtod would also take.
double parseSeconds(const std::string& text) {
    static const std::regex decimal(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    if (!std::regex_match(text, decimal)) throw foundation::record::NumberFormatFailure();
    return std::strtod(text.c_str(), nullptr);
}

// Seconds in fixed notation to the millisecond, so the expiry and the clock read alike on their
// lines (a whole second would otherwise show as "1.7e+09").
std::string secondsText(double seconds) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    return buffer;
}

double nowSeconds(const platform::Clock& clock) {
    return static_cast<double>(clock.nowMillis()) / 1000.0;
}

}  // namespace

bool SivlanDateUtilService::isDateExpired(const std::string& seconds) const {
    const double expiry = parseSeconds(seconds);
    platform::printLine("{}", platform::shown(secondsText(expiry)));
    platform::printLine("{}", platform::shown(secondsText(nowSeconds(*clock_))));
    return nowSeconds(*clock_) > expiry;
}

}  // namespace tarvo::login
