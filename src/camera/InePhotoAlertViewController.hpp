#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Control.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScreenRegistry.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::camera {

// The unreadable-photo dialog: a white card over a half-transparent black layer, an error
// icon on the card's top edge, "Lectura incorrecta", a two-line message and "Intentar
// nuevamente". Both the button and the icon close the dialog and return the scan screen (the
// top of the navigation controller that presented the dialog, a FrontCaptureReset) to its
// front-side step. Sizes follow the application frame read when the dialog is built, and the
// root view's frame when its view loads; nothing is recomputed later. Main thread only.
class InePhotoAlertViewController : public platform::ui::ViewController {
  public:
    // The only constructor: the dialog is built in code from a coder (the empty one).
    InePhotoAlertViewController(const platform::ui::Coder& coder,
                                std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    std::string_view className() const override { return "InePhotoAlertViewController"; }

    const std::shared_ptr<platform::ui::View>& alertView() const { return alertView_; }
    const std::shared_ptr<platform::ui::View>& emptyView() const { return emptyView_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::ui::Button>& okButton() const { return okButton_; }

    double alertViewHeight() const { return alertViewHeight_; }
    void setAlertViewHeight(double value) { alertViewHeight_ = value; }
    double alertViewWidth() const { return alertViewWidth_; }
    void setAlertViewWidth(double value) { alertViewWidth_ = value; }
    const platform::ui::Rect& mainDisplayRect() const { return mainDisplayRect_; }

    void viewDidLoad() override;

    // The action of both buttons: dismiss, then reset the scan screen beneath.
    void okButtonPressed();
    // Only dismisses; no control sends it.
    void closeButtonPressed();

  private:
    void createEmptyView();
    void createAlertView();
    void createCloseButton();
    void createTitle();
    void createSubtitle();
    void createOkButton();

    std::shared_ptr<platform::ui::View> alertView_;
    std::shared_ptr<platform::ui::View> emptyView_;
    std::shared_ptr<platform::ui::Button> closeButton_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::Label> subtitleLabel_;
    std::shared_ptr<platform::ui::Button> okButton_;
    double alertViewHeight_ = 0.0;
    double alertViewWidth_ = 0.0;
    platform::ui::Rect mainDisplayRect_;
};

// Registers the subsystem's screen classes by their plain names, so that a host storyboard
// can name them: "InePhotoAlertViewController".
void registerCameraScreens(platform::ui::ScreenRegistry& registry);

}  // namespace tarvo::camera
