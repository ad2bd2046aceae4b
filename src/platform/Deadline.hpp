#pragma once

#include <chrono>
#include <optional>

namespace tarvo::platform {

// The time `bound` after `from` (a clock's time point, or a duration counted from a start, not
// before it), or none when that is past what `Time` holds: a bound that long, such as
// milliseconds::max() (the usual "no bound"), means no bound, and the sum never overflows. A
// bound of zero or less is `from`.
template <class Time, class Rep, class Period>
std::optional<Time> deadlineAfter(Time from, std::chrono::duration<Rep, Period> bound) {
    using Bound = std::chrono::duration<Rep, Period>;
    if (bound <= Bound::zero()) return from;
    // Compared in the bound's own unit: a finer one could not hold it.
    if (bound >= std::chrono::floor<Bound>(Time::max() - from)) return std::nullopt;
    return from + bound;
}

}  // namespace tarvo::platform
