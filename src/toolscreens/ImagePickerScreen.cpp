/*
 * Runs the way from a tapped chooser button to an encoded picture, and supplies the shared parts
 * of the chooser's view tree. viewDidLoad calls setupUI, which can assemble the screen from
 * makeContainer, configureChooser and chooserConstraints. A button action presents the picker with
 * this screen as its delegate, and the picker reports back with an image or a failure. An image is
 * scaled, encoded and passed to pictureEncoded, while errors go to answerFailure. Both callbacks
 * then close the chooser in a separate guarded step, so an error while handling the picture does
 * not leave it open.
 */
#include "toolscreens/ImagePickerScreen.hpp"

#include <cstdio>

#include "platform/LogLine.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/ImageScaling.hpp"
#include "toolscreens/PickerIcons.hpp"
#include "viewframe/imagenative/Base64.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;
using platform::printLine;
using platform::shown;
using viewframe::guarded;

namespace {

// The picture's height after scaling, in points.
constexpr double kPictureHeight = 20.0;

// The divisor is a double on purpose: 205 / 255 in integers would be 0 and turn the light grey
// (about 0.80) into black.
constexpr ui::Color kPreviewBorder{205 / 255.0, 205 / 255.0, 205 / 255.0, 1.0};

// One decimal for the log lines, so 3 becomes "3.0". snprintf is bounded by the buffer: a longer
// number is cut to 31 characters and still terminated.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// An icon's bytes made into a picture; unknown characters are skipped, and bytes that make no
// picture leave the button without one.
void setIcon(ui::Button& button, const char* base64, const platform::ImageCodec& codec) {
    if (auto icon = codec.decode(viewframe::decodeBase64(base64))) {
        button.image = std::make_shared<const ui::Image>(std::move(*icon));
    }
}

}  // namespace

// The handlers call virtual methods at the time of the press, so a derived screen that overrides
// cammeraAction gets the tap without registering again.
ImagePickerScreen::ImagePickerScreen(const ui::Coder& coder,
                                     std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ToolScreen(coder, std::move(environment)),
      stackViewTitle_(std::make_shared<ui::StackView>()),
      label_(std::make_shared<ui::Label>()),
      cammeraButton_(std::make_shared<ui::Button>()),
      galleryButton_(std::make_shared<ui::Button>()),
      previewView_(std::make_shared<ui::View>()) {
    stackViewTitle_->name = "stackViewTitle";
    label_->name = "label";
    cammeraButton_->name = "cammeraButton";
    galleryButton_->name = "galleryButton";
    previewView_->name = "previewView";
    registerAction("cammeraAction:", [this](ui::View&) { cammeraAction(); });
    registerAction("galleryAction:", [this](ui::View&) { galleryAction(); });
}

// The base goes first, because setupUI builds on the loaded view.
void ImagePickerScreen::viewDidLoad() {
    ToolScreen::viewDidLoad();
    setupUI();
}

// Goes straight to the picker without asking for the camera's authorization status;
// GalleryAndCameraController overrides this to check it first.
void ImagePickerScreen::cammeraAction() {
    guarded([&] {
        printLine("#### ViewFrameViewController cammeraAction......");
        presentPicker(platform::ImagePickerSourceType::camera);
    });
}

void ImagePickerScreen::galleryAction() {
    guarded([&] {
        printLine("#### ViewFrameViewController cgalleryAction....!!!!");
        presentPicker(platform::ImagePickerSourceType::photoLibrary);
    });
}

// Shared by both actions, which differ in the source type alone. The picker is fully configured
// before it is presented. An exception is left to the caller, and both actions call this inside
// `guarded`.
void ImagePickerScreen::presentPicker(platform::ImagePickerSourceType sourceType) {
    auto picker = std::make_shared<ui::ImagePickerController>(*ui::Coder::empty(), environmentPtr());
    picker->setSourceType(sourceType);
    picker->setAllowsEditing(true);
    // shared_from_this() gives a pointer to a base class, so it is cast back to the type that has
    // the picker callbacks.
    picker->setDelegate(std::dynamic_pointer_cast<ImagePickerScreen>(shared_from_this()));
    present(picker, true);
}

ui::Image ImagePickerScreen::resizer(const ui::Image& img, double newImageHeight) const {
    // The qualifier is needed: inside the class the plain name finds this two-argument member, not
    // the free function that also takes the codec.
    return toolscreens::resizer(img, newImageHeight, *environment().imageCodec);
}

void ImagePickerScreen::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                                   const ui::Image& image) {
    // Closing the chooser may let go of the last hold on this screen.
    const auto self = shared_from_this();
    // A `return` in this block leaves the lambda alone, so the closing step after it still runs.
    guarded([&] {
        // The picker closes before the picture is worked on, so a failure further down cannot keep
        // it on screen.
        picker.dismiss(true);
        if (image.empty()) return;
        printLine("#### ViewFrameViewController imagePickerController!!!!");
        // The picture's measurements only, never its pixels.
        printLine("Description: {}", shown(image.description()));
        printLine("Scale: {}", shown(number(image.scale)));
        printLine("Size: ({}, {})", shown(number(image.size().width)),
                  shown(number(image.size().height)));
        printLine("Size: 0");  // resizing mode: tile
        // A picture that cannot be scaled or encoded is answered as a failure: the page hears
        // why instead of waiting for ever.
        const ui::Image scaled = resizer(image, kPictureHeight);
        if (scaled.empty()) {
            platform::printError("The picture could not be scaled: the page is told so");
            answerFailure(foundation::Failure("The picture could not be scaled"));
            return;
        }
        // Gives no value when the encoding fails, which is why it is tested before it is
        // dereferenced.
        const auto base64 = jpegBase64(scaled, *environment().imageCodec);
        if (!base64) {
            platform::printError("The JPEG encoding gave no data: the page is told so");
            answerFailure(foundation::Failure("The picture could not be encoded"));
            return;
        }
        // The derived screen takes over here. In GalleryAndCameraController this starts the
        // profile requests, whose answers can come after the dismissal below.
        pictureEncoded(*base64);
    });
    // A guarded block of its own: it runs even if the one above ended in an exception. It comes
    // last because the answers above still need the screen.
    guarded([&] { dismissThroughParent(); });
}

void ImagePickerScreen::imagePickerControllerDidFail(ui::ImagePickerController& picker,
                                                     const foundation::Failure& failure) {
    // Needed for the same reason as in the callback above: the dismissal at the end may release
    // the screen while this method still runs.
    const auto self = shared_from_this();
    guarded([&] {
        picker.dismiss(true);
        platform::printError("#### ViewFrameViewController imagePickerController: {}", failure);
        // The picker's own failure is passed on to the page as it is, unlike the scaling and
        // encoding errors, which get a text made here.
        answerFailure(failure);
    });
    guarded([&] { dismissThroughParent(); });
}

// Returns a container that is in no tree yet; the caller adds it to the root before it activates
// constraints on it. previewView_ goes in first and so lies below whatever the caller adds.
std::shared_ptr<ui::View> ImagePickerScreen::makeContainer() {
    auto container = std::make_shared<ui::View>();
    container->name = "container";
    container->backgroundColor = ui::Color::white();
    container->userInteractionEnabled = true;
    previewView_->layer.borderWidth = 3.0;
    previewView_->layer.borderColor = kPreviewBorder;
    container->addSubview(previewView_);
    return container;
}

// Fills the caller's button row and stackViewTitle_. It appends targets and arranged views, so a
// second call would add them again. The sizes are not set here but in chooserConstraints.
void ImagePickerScreen::configureChooser(ui::StackView& buttonRow) {
    const auto self = std::static_pointer_cast<ui::Responder>(shared_from_this());
    const auto& codec = *environment().imageCodec;
    // Each icon is set on its own, so one that does not decode does not affect the other button.
    setIcon(*cammeraButton_, kCameraIcon64Image, codec);
    setIcon(*galleryButton_, kGalleryIcon64Image, codec);
    for (const auto& [button, selector] :
         {std::pair{cammeraButton_, "cammeraAction:"}, std::pair{galleryButton_, "galleryAction:"}}) {
        button->addTarget(self, selector, ui::ControlEvent::TouchUpInside);
        // Filling both ways stretches the icon over the whole button, which chooserConstraints
        // sets to 70 by 70.
        button->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Fill;
        button->contentVerticalAlignment = ui::ContentVerticalAlignment::Fill;
    }

    label_->text = "Selecciona una opción";
    label_->textAlignment = ui::TextAlignment::Center;
    label_->textColor = ui::Color::black();
    label_->minimumFontSize = 12.0;
    stackViewTitle_->addArrangedSubview(label_);

    // Six equal cells: the buttons in the second and the fifth.
    const auto spacer = [] { return std::make_shared<ui::View>(); };
    // The buttons' width of 70 sets the width of the equal cells, so the row is 6 x 70 = 420
    // points wide. The button centres are then at 105 and 315, the same distance from the middle
    // at 210.
    for (const auto& item : std::vector<std::shared_ptr<ui::View>>{
             spacer(), galleryButton_, spacer(), spacer(), cammeraButton_, spacer()}) {
        // Compares pointers, not contents. Only the new spacers are named here; the buttons keep
        // the names from the constructor.
        const bool isSpacer = item != galleryButton_ && item != cammeraButton_;
        buttonRow.addArrangedSubview(item);
        if (isSpacer) item->name = "spacer";
    }
    buttonRow.alignment = ui::StackAlignment::Center;
    buttonRow.axis = ui::Axis::Horizontal;
    buttonRow.distribution = ui::StackDistribution::FillEqually;
    stackViewTitle_->alignment = ui::StackAlignment::Fill;
    stackViewTitle_->axis = ui::Axis::Horizontal;
    stackViewTitle_->distribution = ui::StackDistribution::FillEqually;
}

// Returns the constraints without activating them, so the caller can add its own and switch them
// on together. The views named here have to be in one tree with the root by then.
std::vector<std::shared_ptr<ui::LayoutConstraint>> ImagePickerScreen::chooserConstraints(
    const ui::View& container, const ui::StackView& buttonRow) {
    const auto& root = *view();
    // The factors scale the preview's design sizes, while the 70-point buttons and the 20-point
    // gap stay fixed. With hf = 1.2 the preview starts 25 x 1.2 = 30 points below the root's top
    // and is (235 - 50) x 1.2 = 222 high. With wf = 1 in a container 390 wide, the margins of 80
    // leave it 230 wide. Trailing and bottom constants are negative because they point back
    // inwards or upwards.
    const double hf = heightViewFactor_;
    const double wf = widthViewFactor_;
    return {
        container.topAnchor().constraintEqualTo(root.topAnchor()),
        container.bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        container.leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        container.trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        label_->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
        stackViewTitle_->bottomAnchor().constraintEqualTo(buttonRow.topAnchor(), -20.0),
        buttonRow.centerXAnchor().constraintEqualTo(root.centerXAnchor()),
        buttonRow.centerYAnchor().constraintEqualTo(root.centerYAnchor()),
        cammeraButton_->heightAnchor().constraintEqualToConstant(70.0),
        cammeraButton_->widthAnchor().constraintEqualToConstant(70.0),
        galleryButton_->heightAnchor().constraintEqualToConstant(70.0),
        galleryButton_->widthAnchor().constraintEqualToConstant(70.0),
        previewView_->topAnchor().constraintEqualTo(root.topAnchor(), 25.0 * hf),
        previewView_->leadingAnchor().constraintEqualTo(container.leadingAnchor(), 80.0 * wf),
        previewView_->trailingAnchor().constraintEqualTo(container.trailingAnchor(), -80.0 * wf),
        previewView_->heightAnchor().constraintEqualToConstant(235.0 * hf - 50.0 * hf),
    };
}

}  // namespace tarvo::toolscreens
