#pragma once

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// The two lines that follow the catalogue's line naming where a failure was caught: the
// failure's message, then its cause with its type ("null" for either when absent). A message
// shows when the library made it.
inline void printMessageAndCause(const foundation::Failure& failure) {
    platform::printError("{}", platform::messageOf(failure));
    platform::printError("{}", failure.cause());
}

}  // namespace tarvo::appmanagement
