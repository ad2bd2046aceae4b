#pragma once

#include <regex>
#include <string>

#include "foundation/text/LineText.hpp"

namespace tarvo::login::testing {

// How a line shows an outside text: its length and the run's keyed hash of it.
inline std::string hidden(const std::string& value) {
    return foundation::text::shownText("{}", value);
}

// The line with every hidden value taken out: a hash is random per run, so a short secret
// (four digits) is looked for only where text is shown.
inline std::string shownPartOf(const std::string& line) {
    static const std::regex form(R"(<\d+ bytes( #[0-9a-f]{4})?>)");
    return std::regex_replace(line, form, "<hidden>");
}

}  // namespace tarvo::login::testing
