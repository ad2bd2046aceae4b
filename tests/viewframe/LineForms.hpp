#pragma once

#include <string>
#include <string_view>

#include "foundation/text/LineText.hpp"

namespace tarvo::viewframe::testing {

// How a line shows an outside text: its length and this process's keyed hash of it.
inline std::string hidden(std::string_view value) {
    return foundation::text::shownText("{}", value);
}

}  // namespace tarvo::viewframe::testing
