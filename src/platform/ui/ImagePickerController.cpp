#include "platform/ui/ImagePickerController.hpp"

#include "foundation/Failure.hpp"
#include "platform/Log.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::platform::ui {

ImagePickerController::ImagePickerController(const Coder& coder,
                                             std::shared_ptr<const ScreenEnvironment> environment)
    : ViewController(coder, std::move(environment)) {}

void ImagePickerController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Coming back from a screen of its own (none so far) does not start a second choice.
    if (picking_) return;
    const auto& picker = environment().imagePicker;
    if (!picker) {
        printError("UIImagePickerController: the platform has no image picker");
        dismiss(true);
        return;
    }
    picking_ = true;
    std::weak_ptr<ImagePickerController> self =
        std::static_pointer_cast<ImagePickerController>(shared_from_this());
    picker->pick(request_, [self](std::optional<Image> picked) {
        // A picker closed meanwhile hears nothing more.
        if (const auto screen = self.lock()) screen->finished(std::move(picked));
    });
}

void ImagePickerController::finished(std::optional<Image> picked) {
    try {
        picking_ = false;
        const auto delegate = delegate_.lock();
        if (!picked || !delegate) {
            dismiss(true);
            return;
        }
        delegate->imagePickerControllerDidFinishPickingImage(*this, *picked);
    } catch (...) {
        printError("UIImagePickerController: " +
                   foundation::Failure::fromCurrentException().messageOrNull());
    }
}

}  // namespace tarvo::platform::ui
