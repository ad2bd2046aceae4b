#pragma once

#include <string>
#include <string_view>

#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/Failure.hpp"

namespace tarvo::toolscreens {

// The id every tool screen answers under.
inline constexpr std::string_view kToolScreenAnswerId = "1111";

// `{"data":"` + the value + `"}`. The value is JSON-escaped, so a quote, a backslash or a
// control character in a scanned text still makes valid JSON; any other text stands as it is.
std::string answerResult(std::string_view value);

// The answer record: id "1111", the result above, no error.
bus::ResponseMessage answerRecord(std::string_view value);

// The failure record: id "1111", no result, `error`.
bus::ResponseMessage failureRecord(foundation::Failure error);

}  // namespace tarvo::toolscreens
