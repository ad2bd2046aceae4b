#pragma once

// Whether the texts of a laid-out screen stay inside their controls, measured as the text
// engine lays them out at the sizes the screen set: what a person would see run over a
// button's border or lose its last line.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Control.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScreenFixture.hpp"
#include "platform/ui/TextMeasurer.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::ui::testing {

// The narrow and the wide phone on which screens are checked: 360 x 640 with a status bar,
// 414 x 896 with a notch and a home indicator.
inline std::vector<ScreenMetrics> narrowAndWidePhones() {
    return {phone(360, 640, {20, 0, 0, 0}), phone(414, 896, {44, 0, 34, 0})};
}

// A phone's size as a picture's name shows it: "360x640".
inline std::string sizeName(const ScreenMetrics& metrics) {
    return std::to_string(static_cast<int>(metrics.size.width)) + "x" +
           std::to_string(static_cast<int>(metrics.size.height));
}

// How far a rounded end reaches into a control `height` high at the top and bottom edges of a
// text `textHeight` high centred in it.
inline double cornerReach(double radius, double height, double textHeight) {
    const double r = std::min(radius, height / 2);
    const double gap = (height - textHeight) / 2;
    return gap >= r ? 0.0 : r - std::sqrt(r * r - (r - gap) * (r - gap));
}

namespace detail {

inline std::string outside(const std::string& text, double need, double room) {
    std::ostringstream line;
    line << "\"" << text << "\" needs " << need << " in " << room;
    return line.str();
}

inline void collectOutside(const View& view, const TextMeasurer& measurer,
                           std::vector<std::string>& out) {
    if (view.hidden || view.alpha <= 0.0) return;
    const Rect& frame = view.frame;
    if (const auto* button = dynamic_cast<const Button*>(&view); button && !button->title.empty()) {
        const Size text = measurer.measure(button->title, button->titleFont, std::nullopt, 1);
        const auto& insets = button->contentEdgeInsets;
        const double edge = button->layer.borderWidth +
                            cornerReach(button->layer.cornerRadius, frame.height(), text.height);
        const double room = frame.width() - insets.left - insets.right - 2 * edge;
        if (text.width > room) out.push_back(outside(button->title, text.width, room));
    } else if (const auto* label = dynamic_cast<const Label*>(&view);
               label && !label->text.empty() && !label->adjustsFontSizeToFitWidth) {
        // A label that shrinks its font fits by design; others keep their size.
        if (label->numberOfLines == 1) {
            const Size text = measurer.measure(label->text, label->font, std::nullopt, 1);
            if (text.width > frame.width() + 0.5) {
                out.push_back(outside(label->text, text.width, frame.width()));
            }
        } else {
            const Size whole = measurer.measure(label->text, label->font, frame.width(), 0);
            const Size kept =
                measurer.measure(label->text, label->font, frame.width(), label->numberOfLines);
            if (whole.height > kept.height + 0.5) {
                out.push_back(outside(label->text, whole.height, kept.height) + " (lines)");
            }
        }
    }
    for (const auto& child : view.subviews()) collectOutside(*child, measurer, out);
}

}  // namespace detail

// The texts shown under `root`, in `window` laid out anew, that leave their control: a
// button's title wider than the button less its insets, border and rounded ends; a one-line
// label wider than its frame; a label with a line limit that its text needs more lines than.
// Each as "\"text\" needs N in M", measured by the window's text engine.
inline std::vector<std::string> textsOutsideTheirControls(Window& window, const View& root) {
    window.layoutIfNeeded();
    std::vector<std::string> out;
    detail::collectOutside(root, *window.environment().textMeasurer, out);
    return out;
}

}  // namespace tarvo::platform::ui::testing
