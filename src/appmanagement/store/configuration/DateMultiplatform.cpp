/*
 * Reads an injected clock and gives its time as whole seconds expressed in milliseconds, logging
 * the finer time on the way.
 */
#include "appmanagement/store/configuration/DateMultiplatform.hpp"

#include <cstdio>

#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

DateMultiplatform::DateMultiplatform()
    : DateMultiplatform(std::make_shared<platform::SystemClock>()) {}

DateMultiplatform::DateMultiplatform(std::shared_ptr<const platform::Clock> clock)
    : clock_(std::move(clock)) {}

std::int64_t DateMultiplatform::getDate() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f",
                  static_cast<double>(clock_->nowMillis()) / 1000.0);
    platform::printLine("{}", platform::shown(seconds));
    // The clock is read a second time here, so this second may differ from the printed one. 7
    // seconds give 7000.
    return clock_->nowSeconds() * 1000;
}

}  // namespace tarvo::appmanagement
