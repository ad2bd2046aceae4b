#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

namespace tarvo::platform::ui {

// Positions and extents in a plane: screens measure in points (one point is
// `ScreenMetrics::scale` pixels), camera frames in pixels.
struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace tarvo::platform::ui
