#pragma once

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// The two lines that follow the catalogue's line naming where a failure was caught: the
// failure, then its cause ("null" when it has none). Each shows its type, and its message when
// the library made it.
inline void printMessageAndCause(const foundation::Failure& failure) {
    platform::printError("{}", failure);
    platform::printError("{}", failure.cause());
}

}  // namespace tarvo::appmanagement
