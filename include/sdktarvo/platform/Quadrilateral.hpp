#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include "sdktarvo/platform/ui/Rect.hpp"

namespace tarvo::platform {

// Four corners in image space: pixels, origin at the bottom-left corner, y growing upwards
// (y = image height - row). `topLeft` and `topRight` are the two corners with the larger y.
struct Quadrilateral {
    ui::Point topLeft;
    ui::Point topRight;
    ui::Point bottomRight;
    ui::Point bottomLeft;
    bool operator==(const Quadrilateral&) const = default;
};

}  // namespace tarvo::platform
