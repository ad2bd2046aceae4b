#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/ScreenRegistry.hpp"
#include "toolscreens/CardDialogController.hpp"

namespace tarvo::camera {

// The unreadable-photo dialog: a white card over a half-transparent black layer, an error
// icon on the card's top edge, "Lectura incorrecta", a two-line message and "Intentar
// nuevamente". Both the button and the icon close the dialog and return the scan screen (the
// top of the navigation controller that presented the dialog, a FrontCaptureReset) to its
// front-side step. Sizes follow the application frame read when the dialog is built, and the
// root view's frame when its view loads; nothing is recomputed later. Main thread only.
class InePhotoAlertViewController : public toolscreens::CardDialogController {
  public:
    // The only constructor: the dialog is built in code from a coder (the empty one).
    InePhotoAlertViewController(const platform::ui::Coder& coder,
                                std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    std::string_view className() const override { return "InePhotoAlertViewController"; }

    // The action of both buttons: dismiss, then reset the scan screen beneath.
    void okButtonPressed() override;

  protected:
    Style style() override;
};

// Registers the subsystem's screen classes by their plain names, so that a host storyboard
// can name them: "InePhotoAlertViewController".
void registerCameraScreens(platform::ui::ScreenRegistry& registry);

}  // namespace tarvo::camera
