#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Image.hpp"

namespace tarvo::platform::ui {
class View;
class WebViewHost;
class Window;
}  // namespace tarvo::platform::ui

namespace tarvo::platform::linux_impl {

// What a web view shows, when it can tell; none draws a placeholder.
using WebSnapshot = std::function<std::optional<ui::Image>(const ui::WebViewHost&)>;

// A stretch of a window's paint order: what is painted after the view `after` (none: from the
// bottom, what lies behind every screen included) up to the view `until` (none: to the top),
// neither of them included. A window host stacks each page's widget between two such runs.
// The views are only compared, never read.
struct PaintRun {
    const ui::View* after = nullptr;
    const ui::View* until = nullptr;
};

// Paints a window with cairo, in points, at its origin: what lies behind every screen (white),
// then `layers` bottom first (the root view, then the presented screens' views), each tree
// depth first, a view under its subviews and a later sibling over an earlier one:
// backgrounds, corner radii, borders, shadows, masks, texts, images, buttons. Only `run` of
// it. Web views show their snapshot or a placeholder, unless `drawWebViews` is false (a
// window host puts the real widget there).
void paintWindow(cairo_t* cr, const std::vector<const ui::View*>& layers,
                 const WebSnapshot& snapshot, bool drawWebViews, const PaintRun& run = {});

// The window's layers, bottom first, as `paintWindow` takes them (the window's tree holds them).
std::vector<const ui::View*> layersOf(const ui::Window& window);

// Where `run` of the window takes a click, as opaque paint: wherever it paints, over every
// shown button that takes touches whole, and over the whole window where a presented
// screen's view begins (a presented screen takes every click).
void paintTouchAreas(cairo_t* cr, const std::vector<const ui::View*>& layers, const PaintRun& run);

}  // namespace tarvo::platform::linux_impl
