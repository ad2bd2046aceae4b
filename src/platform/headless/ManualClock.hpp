/*
 * Holds one atomic millisecond count that a test writes and readers load.
 */
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Clock.hpp"

namespace tarvo::platform::headless {

// A clock that shows what the test sets.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t millis = 0) : millis_(millis) {}

    std::int64_t nowMillis() const override { return millis_.load(); }
    void set(std::int64_t millis) { millis_.store(millis); }
    // Adds in one atomic step, so concurrent advances all count; a negative amount moves the clock
    // back.
    void advance(std::int64_t millis) { millis_.fetch_add(millis); }

private:
    std::atomic<std::int64_t> millis_;
};

}  // namespace tarvo::platform::headless
