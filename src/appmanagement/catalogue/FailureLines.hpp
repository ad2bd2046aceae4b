#pragma once

#include <string>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// The text form of a failure's cause, or "null" when it has none.
inline std::string causeOrNull(const foundation::Failure& failure) {
    auto cause = failure.cause();
    return cause ? cause->text() : "null";
}

// The two lines that follow the catalogue's line naming where a failure was caught.
inline void printMessageAndCause(const foundation::Failure& failure) {
    platform::printTextError(failure.messageOrNull());
    platform::printTextError(causeOrNull(failure));
}

}  // namespace tarvo::appmanagement
