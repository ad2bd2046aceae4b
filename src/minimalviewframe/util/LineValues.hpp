#pragma once

#include <optional>
#include <string>

#include "foundation/text/LineText.hpp"

namespace tarvo::minimalviewframe {

// Outside JSON that may be absent, as a line shows it: its shape, or the word null.
inline std::optional<foundation::text::Json> jsonOrNull(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return foundation::text::json(*text);
}

}  // namespace tarvo::minimalviewframe
