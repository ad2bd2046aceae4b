#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/Geometry.hpp"

namespace tarvo::platform::ui {

// Measures text as it will be drawn, for the intrinsic sizes of labels and buttons.
class TextMeasurer {
  public:
    TextMeasurer() = default;
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;
    virtual ~TextMeasurer() = default;

    // The size of `text` set in `font`. Line feeds break lines. With `maxWidth`, lines wrap at
    // word boundaries to stay within it. `maxLines` > 0 keeps at most that many lines.
    virtual Size measure(std::string_view text, const Font& font, std::optional<double> maxWidth,
                         int maxLines) const = 0;
};

// The measurer of the platform's text engine (Pango on Linux).
std::shared_ptr<TextMeasurer> makePlatformTextMeasurer();

}  // namespace tarvo::platform::ui
