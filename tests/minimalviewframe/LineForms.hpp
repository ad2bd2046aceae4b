#pragma once

#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::minimalviewframe::testing {

// How a line shows an outside text: its length and hash.
inline std::string hidden(std::string_view text) { return foundation::text::shownText("{}", text); }
// How a line shows a failure.
inline std::string shown(const foundation::Failure& failure) {
    return foundation::text::shownText("{}", failure);
}

}  // namespace tarvo::minimalviewframe::testing
