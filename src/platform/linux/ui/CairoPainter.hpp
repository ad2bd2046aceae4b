#pragma once

#include <cairo.h>

#include <functional>
#include <optional>

#include "platform/ui/Image.hpp"

namespace tarvo::platform::ui {
class View;
class WebViewHost;
}  // namespace tarvo::platform::ui

namespace tarvo::platform::linux_impl {

// What a web view shows, when it can tell; none draws a placeholder.
using WebSnapshot = std::function<std::optional<ui::Image>(const ui::WebViewHost&)>;

// Draws the tree of `layer` (a window's root or presented view) with cairo, in points, at the
// window's origin: backgrounds, corner radii, borders, shadows, masks, texts, images, buttons.
// Web views show their snapshot or a placeholder, unless `drawWebViews` is false (a window host
// puts the real widget there).
void paintLayer(cairo_t* cr, const ui::View& layer, const WebSnapshot& snapshot, bool drawWebViews);

}  // namespace tarvo::platform::linux_impl
