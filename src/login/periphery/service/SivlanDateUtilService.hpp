#pragma once

#include <memory>
#include <string>

#include "platform/Clock.hpp"

namespace tarvo::login {

// Compares a time given as seconds since 1970 with the clock, to the millisecond.
class SivlanDateUtilService {
  public:
    explicit SivlanDateUtilService(std::shared_ptr<const platform::Clock> clock)
        : clock_(std::move(clock)) {}

    // Whether the clock is strictly past `seconds` (a decimal number, optionally signed, with
    // fraction and exponent). Throws a NumberFormatFailure for any other text.
    bool isDateExpired(const std::string& seconds) const;

  private:
    std::shared_ptr<const platform::Clock> clock_;
};

}  // namespace tarvo::login
