#include "platform/ui/ImagePickerController.hpp"

#include <utility>

#include "platform/Guarded.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::platform::ui {

namespace {

template <class Call>
void guarded(const Call& call) {
    runLogged("UIImagePickerController", call);
}

}  // namespace

ImagePickerController::ImagePickerController(const Coder& coder,
                                             std::shared_ptr<const ScreenEnvironment> environment)
    : ViewController(coder, std::move(environment)),
      waitingLabel_(std::make_shared<Label>()),
      cancelButton_(std::make_shared<Button>()) {
    waitingLabel_->name = "waitingLabel";
    cancelButton_->name = "cancelButton";
    registerAction("cancelAction:", [this](View&) { cancelAction(); });
}

// The library's chooser is a window of its own; the camera has nothing to show until its
// picture comes, so this screen says what it waits for and offers the way out.
void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (request_.sourceType != ImagePickerSourceType::camera) return;
    const auto& root = view();
    root->backgroundColor = Color::black();
    waitingLabel_->text = "Esperando la cámara...";
    waitingLabel_->textColor = Color::white();
    waitingLabel_->textAlignment = TextAlignment::Center;
    cancelButton_->title = "Cancelar";
    cancelButton_->titleColor = Color::white();
    cancelButton_->titleFont = Font::boldSystem(17.0);
    cancelButton_->layer.borderWidth = 1.0;
    cancelButton_->layer.borderColor = Color::white();
    cancelButton_->layer.cornerRadius = 20.0;
    cancelButton_->addTarget(shared_from_this(), "cancelAction:", ControlEvent::TouchUpInside);
    for (const auto& item : {std::static_pointer_cast<View>(waitingLabel_),
                             std::static_pointer_cast<View>(cancelButton_)}) {
        item->translatesAutoresizingMaskIntoConstraints = false;
        root->addSubview(item);
    }
    for (const auto& constraint : {
             waitingLabel_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
             waitingLabel_->centerYAnchor().constraintEqualTo(root->centerYAnchor(), -30.0),
             cancelButton_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
             cancelButton_->topAnchor().constraintEqualTo(waitingLabel_->bottomAnchor(), 24.0),
             cancelButton_->widthAnchor().constraintEqualToConstant(160.0),
             cancelButton_->heightAnchor().constraintEqualToConstant(40.0),
         }) {
        constraint->setActive(true);
    }
}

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
    picker->pick(request_, [self](ImagePickResult result) {
        // A picker closed meanwhile hears nothing more.
        if (const auto screen = self.lock()) screen->finished(std::move(result));
    });
}

void ImagePickerController::cancelAction() {
    guarded([&] {
        printLine("UIImagePickerController: cancelled while waiting");
        const auto& picker = environment().imagePicker;
        // The pick's completion dismisses this screen.
        if (picking_ && picker && picker->cancel()) return;
        // A picker that cannot end its pick: the person leaves now, and the pick's answer,
        // whenever it comes, still reaches the delegate and so the page.
        if (picking_) keepAlive_ = shared_from_this();
        dismiss(true);
    });
}

void ImagePickerController::finished(ImagePickResult result) {
    const auto self = std::exchange(keepAlive_, nullptr);
    guarded([&] {
        picking_ = false;
        const auto delegate = delegate_.lock();
        if (result.failure && delegate) {
            delegate->imagePickerControllerDidFail(*this, *result.failure);
            return;
        }
        if (!result.picture || !delegate) {
            dismiss(true);
            return;
        }
        delegate->imagePickerControllerDidFinishPickingImage(*this, *result.picture);
    });
}

}  // namespace tarvo::platform::ui
