#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"
#include "platform/LogMask.hpp"

namespace tarvo::viewframe {

// Runs `step`; what it throws is printed as "#### Exception " and its message ("null" without
// one) and goes no further. Answers whether the step finished.
inline bool guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        platform::printTextError("#### Exception " + platform::LogMask::masked(
                             foundation::Failure::fromCurrentException().messageOrNull()));
        return false;
    }
}

// Runs `step`; what it throws is printed as `prefix` and its message ("null" without one) and
// goes no further. Answers whether the step finished.
inline bool guarded(std::string_view prefix, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        platform::printTextError(std::string(prefix) + platform::LogMask::masked(
                             foundation::Failure::fromCurrentException().messageOrNull()));
        return false;
    }
}

}  // namespace tarvo::viewframe
