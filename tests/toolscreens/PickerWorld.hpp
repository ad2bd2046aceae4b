#pragma once

// A picture picker opened as the minimal frame opens it, in the default style, with the
// headless image picker on which the test chooses or cancels.
#include <memory>
#include <string>
#include <vector>

#include "ToolScreenWorld.hpp"
#include "platform/headless/HeadlessImagePicker.hpp"
#include "platform/ui/ImagePickerController.hpp"
#include "platform/ui/LayoutReading.hpp"

namespace tarvo::toolscreens::testing {

template <class Screen>
struct PickerWorld : ToolScreenWorld<Screen> {
    explicit PickerWorld(const ui::ScreenMetrics& metrics = ui::testing::phoneWithNotch())
        : ToolScreenWorld<Screen>(metrics) {
        this->env->imagePicker = picker;
    }

    // The image picker the screen shows over itself, if any.
    std::shared_ptr<ui::ImagePickerController> pickerScreen() const {
        return std::dynamic_pointer_cast<ui::ImagePickerController>(
            this->screen->presentedViewController());
    }
    // A photo of `width` x `height` points, at one pixel a point.
    static ui::Image photo(int width, int height) {
        return ui::Image::filled(width, height, 30, 120, 200);
    }

    std::shared_ptr<platform::headless::HeadlessImagePicker> picker =
        std::make_shared<platform::headless::HeadlessImagePicker>();
};

// The chooser's 16 constraints as rows, with the button row named `buttonRow`; both layout
// factors are 0.
inline std::vector<ui::testing::Row> chooserRows(const std::string& buttonRow) {
    return {
        {"container.top", "root.top", 0},
        {"container.bottom", "root.bottom", 0},
        {"container.leading", "root.leading", 0},
        {"container.trailing", "root.trailing", 0},
        {"label.centerX", "root.centerX", 0},
        {"stackViewTitle.bottom", buttonRow + ".top", -20},
        {buttonRow + ".centerX", "root.centerX", 0},
        {buttonRow + ".centerY", "root.centerY", 0},
        {"cammeraButton.height", "", 70},
        {"cammeraButton.width", "", 70},
        {"galleryButton.height", "", 70},
        {"galleryButton.width", "", 70},
        {"previewView.top", "root.top", 0},
        {"previewView.leading", "container.leading", 0},
        {"previewView.trailing", "container.trailing", 0},
        {"previewView.height", "", 0},
    };
}

}  // namespace tarvo::toolscreens::testing
