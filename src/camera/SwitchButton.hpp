#pragma once

#include "platform/ui/Control.hpp"

namespace tarvo::camera {

// A button switched on takes touches and draws as enabled; switched off, neither.
inline void switchButton(platform::ui::Button& button, bool on) {
    button.userInteractionEnabled = on;
    button.enabled = on;
}

}  // namespace tarvo::camera
