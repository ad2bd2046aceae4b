#pragma once

#include <memory>
#include <string_view>

#include "platform/ImagePicker.hpp"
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
};

// The screen through which a person picks one picture, with the platform's image picker
// (`ScreenEnvironment::imagePicker`). The choice starts when the screen appears. A cancel
// reaches no delegate: the picker dismisses itself. Main thread only.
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

    void viewDidAppear(bool animated) override;

  private:
    void finished(std::optional<Image> picked);

    ImagePickRequest request_;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    bool picking_ = false;
};

}  // namespace tarvo::platform::ui
