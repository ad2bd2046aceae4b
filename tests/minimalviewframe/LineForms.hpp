/*
 * Helps tests spell out expected log lines: it brings `hidden` into their namespace and formats a
 * Failure through `shownText` with a lone placeholder.
 */
#pragma once

#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::minimalviewframe::testing {

using platform::headless::hidden;
// How a line shows a failure.
inline std::string shown(const foundation::Failure& failure) {
    return foundation::text::shownText("{}", failure);
}

}  // namespace tarvo::minimalviewframe::testing
