#pragma once

#include "platform/ui/Rect.hpp"

namespace tarvo::platform::ui {

struct EdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    bool operator==(const EdgeInsets&) const = default;
};

// Four components kept exactly as given: screens pass colour tokens through unscaled, so a
// component may lie outside 0..1. Only drawing clamps.
struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    static constexpr Color black() { return {0.0, 0.0, 0.0, 1.0}; }
    static constexpr Color white() { return {1.0, 1.0, 1.0, 1.0}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1.0}; }
    static constexpr Color clear() { return {0.0, 0.0, 0.0, 0.0}; }
    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool operator==(const Color&) const = default;
};

// The system font at a point size, regular or bold.
struct Font {
    double pointSize = 17.0;
    bool bold = false;

    static Font system(double size) { return {size, false}; }
    static Font boldSystem(double size) { return {size, true}; }
    bool operator==(const Font&) const = default;
};

// What the host's screen offers: its size, the insets of the safe area (status bar, notch,
// home indicator) and the application frame (the screen less the status bar).
struct ScreenMetrics {
    Size size{375.0, 667.0};
    EdgeInsets safeAreaInsets{20.0, 0.0, 0.0, 0.0};
    Rect applicationFrame{{0.0, 20.0}, {375.0, 647.0}};
    double scale = 2.0;

    Rect bounds() const { return {{0.0, 0.0}, size}; }
};

}  // namespace tarvo::platform::ui
