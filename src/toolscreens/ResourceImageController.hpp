#pragma once

#include <memory>
#include <string>

#include "toolscreens/ImagePickerScreen.hpp"

namespace tarvo::toolscreens {

// The image-resource picker ("getResourceImage"): the user takes or picks a picture, and the
// page hears it at once as base64 JPEG text; then the chooser closes. No bar, no logo, no
// camera-access check. Main thread.
class ResourceImageController final : public ImagePickerScreen {
  public:
    ResourceImageController(const platform::ui::Coder& coder,
                            std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    std::string_view className() const override { return "ResourceImageController"; }

    // The chooser and its 16 constraints.
    void setupUI() override;

    const std::shared_ptr<platform::ui::StackView>& stackView() const { return stackView_; }

  protected:
    void pictureEncoded(const std::string& base64) override { answer(base64); }

  private:
    std::shared_ptr<platform::ui::StackView> stackView_;
};

}  // namespace tarvo::toolscreens
