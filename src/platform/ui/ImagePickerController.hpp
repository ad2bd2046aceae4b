#pragma once

#include <memory>
#include <string_view>

#include "foundation/Failure.hpp"
#include "platform/ImagePicker.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::platform::ui {

class ImagePickerController;

// Hears the picture a person chose. Held weakly by the picker.
class ImagePickerControllerDelegate {
  public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The person chose `image` (the empty image when the file held no picture). The picker
    // stays on screen: the delegate dismisses it.
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController& picker,
                                                            const Image& image) = 0;
    // No picture could be taken (the camera failed). The picker stays on screen: the
    // delegate dismisses it.
    virtual void imagePickerControllerDidFail(ImagePickerController& picker,
                                              const foundation::Failure& failure) = 0;
};

// The screen through which a person picks one picture, with the platform's image picker
// (`ScreenEnvironment::imagePicker`). The choice starts when the screen appears. A cancel
// reaches no delegate: the picker dismisses itself. While the camera is awaited the screen
// says so over a "Cancelar" button ("cancelAction:"), which cancels the pick: a camera that
// never answers does not hold the person. A picker that cannot cancel still lets the person go;
// its pick's answer then reaches the delegate when it comes. Main thread only.
class ImagePickerController final : public ViewController {
  public:
    ImagePickerController(const Coder& coder, std::shared_ptr<const ScreenEnvironment> environment);

    std::string_view className() const override { return "UIImagePickerController"; }

    void setSourceType(ImagePickerSourceType sourceType) { request_.sourceType = sourceType; }
    ImagePickerSourceType sourceType() const { return request_.sourceType; }
    void setAllowsEditing(bool allowsEditing) { request_.allowsEditing = allowsEditing; }
    bool allowsEditing() const { return request_.allowsEditing; }
    void setDelegate(const std::shared_ptr<ImagePickerControllerDelegate>& delegate) {
        delegate_ = delegate;
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The person gives up waiting: the pick ends as cancelled.
    void cancelAction();

    const std::shared_ptr<Label>& waitingLabel() const { return waitingLabel_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

  private:
    void finished(ImagePickResult result);

    ImagePickRequest request_;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    bool picking_ = false;
    std::shared_ptr<Label> waitingLabel_;
    std::shared_ptr<Button> cancelButton_;
    // This screen, gone from view after a cancel its picker could not carry out, until the
    // pick's completion comes.
    std::shared_ptr<ViewController> keepAlive_;
};

}  // namespace tarvo::platform::ui
