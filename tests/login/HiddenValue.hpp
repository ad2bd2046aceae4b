#pragma once

#include "platform/headless/CapturedLog.hpp"

namespace tarvo::login::testing {

using platform::headless::hidden;
using platform::headless::shownPartOf;

}  // namespace tarvo::login::testing
