#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TimeZone.hpp"
#include "sdktarvo/camera/IneModel.hpp"

namespace tarvo::camera {

// A birth date written "dd/MM/yyyy" (day and month of one or two digits, a four-digit year),
// as milliseconds since 1970 UTC of the start of that day in `zone`; none for any other text
// or a day not in the calendar.
std::optional<std::int64_t> birthDateMillis(std::string_view text, const platform::TimeZone& zone);

// The user's profile made from a card reading, as the identity services' "createProfile"
// reads it: "username" always, then "mothersName", "name", "fathersName", "CURP", "INE",
// "birthDate", "gendervalue" and "genderKey", each only when its card value is not blank
// (birthDate also only when it reads as a date). Values are copied untrimmed and written by the
// JSON writer, so every one is escaped.
std::string profileJson(const IneModel& card, std::string_view username,
                        const platform::TimeZone& zone);

}  // namespace tarvo::camera
