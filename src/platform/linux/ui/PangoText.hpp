#pragma once

#include <pango/pango.h>

#include <optional>
#include <string_view>

#include "platform/ui/Geometry.hpp"

namespace tarvo::platform::linux_impl {

// The system font of the screens. Their sizes were chosen for a phone's system font; Inter
// has close to its widths, while DejaVu Sans, the fallback where Inter is not installed, is
// about a tenth wider, so that a title sized for its button may overflow it.
inline constexpr const char* kSystemFontFamilies = "Inter,DejaVu Sans";

// Sets `layout` up to show `text` as screens ask: the system font at a size in points, lines
// broken at line feeds and, with `maxWidth`, at word boundaries within it;
// `maxLines` > 0 keeps that many lines and ends the last with an ellipsis when text is cut.
void setUpLayout(PangoLayout* layout, std::string_view text, const ui::Font& font,
                 std::optional<double> maxWidth, int maxLines);

// The logical size of what `layout` shows, in points.
ui::Size layoutSize(PangoLayout* layout);

}  // namespace tarvo::platform::linux_impl
