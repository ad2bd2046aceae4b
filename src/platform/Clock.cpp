/*
 * Wall-clock time in whole milliseconds since the epoch; system time changes can move it
 * backwards.
 */
#include "platform/Clock.hpp"

#include <chrono>

namespace tarvo::platform {

std::int64_t SystemClock::nowMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tarvo::platform
