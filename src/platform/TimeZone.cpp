/*
 * Turns a calendar day into the UTC milliseconds at which it starts, through mktime for the host's
 * zone or by subtraction for a fixed offset.
 */
#include "platform/TimeZone.hpp"

#include <ctime>

namespace tarvo::platform {

namespace {

std::optional<std::chrono::sys_days> civilDay(int year, unsigned month, unsigned day) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

class HostTimeZone final : public TimeZone {
  public:
    std::optional<std::int64_t> startOfDay(int year, unsigned month, unsigned day) const override {
        // mktime would roll 30 February over into March instead of refusing it, so the calendar is
        // checked first.
        if (!civilDay(year, month, day)) return std::nullopt;
        std::tm local{};
        // tm counts years from 1900 and months from 0: 2024-03-05 becomes 124, 2 and 5.
        local.tm_year = year - 1900;
        local.tm_mon = static_cast<int>(month) - 1;
        local.tm_mday = static_cast<int>(day);
        local.tm_isdst = -1;  // the zone decides whether daylight saving applies that day
        const std::time_t seconds = std::mktime(&local);
        // -1 is also one second before 1970 in UTC; a zone that cannot place the day leaves
        // the fields as they were given.
        if (seconds == static_cast<std::time_t>(-1) && local.tm_wday == 0 && local.tm_yday == 0) {
            // A real -1 falls on 31 December 1969 or 1 January 1970, a Wednesday or a Thursday, so
            // its tm_wday would be 3 or 4 and not 0.
            return std::nullopt;
        }
        return static_cast<std::int64_t>(seconds) * 1000;
    }
};

}  // namespace

std::optional<std::int64_t> FixedOffsetTimeZone::startOfDay(int year, unsigned month,
                                                           unsigned day) const {
    const auto date = civilDay(year, month, day);
    if (!date) return std::nullopt;
    const auto utcMidnight = std::chrono::duration_cast<std::chrono::milliseconds>(
        date->time_since_epoch());
    // East is positive and its midnight comes earlier, hence the subtraction: at UTC-6, 1970-01-01
    // starts at 0 - (-21600000) = 21600000.
    return (utcMidnight - std::chrono::duration_cast<std::chrono::milliseconds>(offset_)).count();
}

std::shared_ptr<const TimeZone> hostTimeZone() {
    static const auto zone = std::make_shared<const HostTimeZone>();
    return zone;
}

}  // namespace tarvo::platform
