#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ImagePicker.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImagePickerController.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/StackView.hpp"
#include "toolscreens/ToolScreen.hpp"

namespace tarvo::toolscreens {

// What the two picture pickers share: the chooser ("Selecciona una opción" over a gallery and a
// camera button), the platform's image picker with its crop step, and the picture scaled to 20
// points at 10 pixels a point and encoded as base64 JPEG. What happens to the picture is each
// screen's own. Main thread.
class ImagePickerScreen : public ToolScreen, public platform::ui::ImagePickerControllerDelegate {
  public:
    ImagePickerScreen(const platform::ui::Coder& coder,
                      std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    void viewDidLoad() override;
    // The view tree, its settings and its constraints, activated in one batch.
    virtual void setupUI() = 0;

    // The buttons' actions ("cammeraAction:", "galleryAction:"): the picker over this screen,
    // editing on. The camera button of a screen that checks camera access shows the
    // camera-access alert instead when access is denied.
    virtual void cammeraAction();
    void galleryAction();

    // The picker's completion: the picker goes, a picture with content is scaled, encoded and
    // handed to `pictureEncoded`, and the chooser closes through the host in every case.
    void imagePickerControllerDidFinishPickingImage(platform::ui::ImagePickerController& picker,
                                                    const platform::ui::Image& image) override;
    // No picture could be taken (the camera failed): the picker goes, the page hears the
    // failure rather than waiting for good, and the chooser closes through the host.
    void imagePickerControllerDidFail(platform::ui::ImagePickerController& picker,
                                      const foundation::Failure& failure) override;

    // The shared scaling step with this screen's codec.
    platform::ui::Image resizer(const platform::ui::Image& img, double newImageHeight) const;

    double heightViewFactor() const { return heightViewFactor_; }
    double widthViewFactor() const { return widthViewFactor_; }
    const std::shared_ptr<platform::ui::StackView>& stackViewTitle() const {
        return stackViewTitle_;
    }
    const std::shared_ptr<platform::ui::Label>& label() const { return label_; }
    const std::shared_ptr<platform::ui::Button>& cammeraButton() const { return cammeraButton_; }
    const std::shared_ptr<platform::ui::Button>& galleryButton() const { return galleryButton_; }
    const std::shared_ptr<platform::ui::View>& previewView() const { return previewView_; }

  protected:
    // The encoded picture: standard base64 of the JPEG, one line.
    virtual void pictureEncoded(const std::string& base64) = 0;

    void presentPicker(platform::ImagePickerSourceType sourceType);

    // Layout steps, in the order the screens use them.
    // The white container (not yet in the tree) holding the bordered preview strip.
    std::shared_ptr<platform::ui::View> makeContainer();
    // The buttons' pictures, actions and alignment, the title, and the two rows (the button
    // row: spacer, gallery, spacer, spacer, camera, spacer, in equal cells).
    void configureChooser(platform::ui::StackView& buttonRow);
    // The 16 constraints of the container, the rows and the preview strip.
    std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> chooserConstraints(
        const platform::ui::View& container, const platform::ui::StackView& buttonRow);

    double heightViewFactor_ = 0.0;
    double widthViewFactor_ = 0.0;
    std::shared_ptr<platform::ui::StackView> stackViewTitle_;
    std::shared_ptr<platform::ui::Label> label_;
    std::shared_ptr<platform::ui::Button> cammeraButton_;
    std::shared_ptr<platform::ui::Button> galleryButton_;
    std::shared_ptr<platform::ui::View> previewView_;
};

}  // namespace tarvo::toolscreens
