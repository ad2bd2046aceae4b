#pragma once

#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {

// Runs `call`, a callback into code that is not the port's own (an observer, a completion, a
// screen's action); what it throws becomes the error line `what` (the library's own words) +
// ": " + the failure, and goes no further.
template <class Call>
void runLogged(std::string_view what, const Call& call) {
    try {
        call();
    } catch (...) {
        printError("{}: {}", shown(what), foundation::Failure::fromCurrentException());
    }
}

}  // namespace tarvo::platform
