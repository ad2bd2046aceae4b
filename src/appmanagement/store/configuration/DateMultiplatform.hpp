#pragma once

#include <cstdint>
#include <memory>

#include "platform/Clock.hpp"

namespace tarvo::appmanagement {

// The catalogue's clock for favourite and recent records.
class DateMultiplatform {
  public:
    // Over the system clock.
    DateMultiplatform();
    explicit DateMultiplatform(std::shared_ptr<const platform::Clock> clock);

    // Milliseconds since 1970 at whole-second resolution (always a multiple of 1000). Writes
    // the current time in seconds on a line of its own.
    std::int64_t getDate() const;

  private:
    std::shared_ptr<const platform::Clock> clock_;
};

}  // namespace tarvo::appmanagement
