#pragma once

#include <pango/pango.h>

#include <optional>
#include <string_view>

#include "platform/ui/Geometry.hpp"

namespace tarvo::platform::linux_impl {

// Sets `layout` up to show `text` as screens ask: the system font (DejaVu Sans) at a size in
// points, lines broken at line feeds and, with `maxWidth`, at word boundaries within it;
// `maxLines` > 0 keeps that many lines and ends the last with an ellipsis when text is cut.
void setUpLayout(PangoLayout* layout, std::string_view text, const ui::Font& font,
                 std::optional<double> maxWidth, int maxLines);

// The logical size of what `layout` shows, in points.
ui::Size layoutSize(PangoLayout* layout);

}  // namespace tarvo::platform::linux_impl
