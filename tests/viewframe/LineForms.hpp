#pragma once

#include "platform/headless/CapturedLog.hpp"

namespace tarvo::viewframe::testing {

using platform::headless::hidden;

}  // namespace tarvo::viewframe::testing
