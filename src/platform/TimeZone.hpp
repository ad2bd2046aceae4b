#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tarvo::platform {

// A time zone as date parsing needs it: where a civil day starts. The host's zone is the
// default; tests and hosts that show another zone pass a fixed offset.
class TimeZone {
  public:
    TimeZone() = default;
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    virtual ~TimeZone() = default;

    // Milliseconds since 1970-01-01 00:00:00 UTC of 00:00:00 local time on that day (negative
    // before 1970); none for a day that is not in the calendar or that the zone cannot place.
    virtual std::optional<std::int64_t> startOfDay(int year, unsigned month, unsigned day) const = 0;
};

// A zone at a fixed distance from UTC, east positive (UTC-6 is minutes(-360)).
class FixedOffsetTimeZone final : public TimeZone {
  public:
    explicit FixedOffsetTimeZone(std::chrono::minutes offsetFromUtc) : offset_(offsetFromUtc) {}
    std::optional<std::int64_t> startOfDay(int year, unsigned month, unsigned day) const override;

  private:
    std::chrono::minutes offset_;
};

// The zone the host process runs in (TZ, else the system's), daylight saving included.
std::shared_ptr<const TimeZone> hostTimeZone();

}  // namespace tarvo::platform
