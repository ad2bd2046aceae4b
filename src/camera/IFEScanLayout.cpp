// The two faces of the ID-card scan screen, laid out with anchors for a 360 x 640 design screen:
// horizontal constants scale by the width factor, vertical ones by the height factor, taken once
// when the view loads. Every constraint is made and activated one at a time. The guide's corner
// squares are drawn here too.
#include "camera/IFEScanController.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;

namespace {

// The amber of the card frames and of "IMPORTANTE".
const ui::Color kAmber{1.0, 177 / 255.0, 54 / 255.0, 1.0};
// Height of the card frames per unit of width: the card's own proportions.
constexpr double kCardAspect = 0.6279;
// Side of each corner square of the capture guide, in design points.
constexpr double kGuideSquare = 30.0;

// The calling code adds a view to its parent before it activates that view's constraints, so both
// ends already hang in one view tree. Keep that order when adding views: subview first, anchors
// second.
void activate(const std::shared_ptr<ui::LayoutConstraint>& constraint) {
    constraint->setActive(true);
}

// Switches off the autoresizing mask, which would otherwise turn into constraints of its own that
// compete with the anchors below. It hands back the same object, so a call can be chained with the
// first property set on the view. The pointer must not be null.
template <class V>
std::shared_ptr<V> placed(std::shared_ptr<V> view) {
    view->translatesAutoresizingMaskIntoConstraints = false;
    return view;
}

// User interaction on, one touch at a time, the action wired for touch-up-inside.
void wire(ui::Button& button, const std::shared_ptr<ui::Responder>& target, const char* selector) {
    button.userInteractionEnabled = true;
    button.multipleTouchEnabled = false;
    button.exclusiveTouch = true;
    // The action is found by its selector text at the moment of the touch, not by the compiler. A
    // renamed action therefore has to be changed here and where the name is resolved.
    button.addTarget(target, selector, ui::ControlEvent::TouchUpInside);
}

}  // namespace

// Builds the capture face from top to bottom: title, instructions, card frame, then the action
// area in whatever height is left. The scale factors and `widthView_` must be set before the call,
// since they are read into constants here. A second call would add a second header and a second
// set of constraints.
void IFEScanController::setupUI() {
    const auto& root = view();
    const auto safe = root->safeAreaLayoutGuide();
    const double h = heightViewFactor_;
    const double w = widthViewFactor_;
    // `shared_from_this` needs the screen to be owned by a shared pointer already, so this can't
    // run from the constructor.
    const auto target = std::static_pointer_cast<ui::Responder>(shared_from_this());

    placed(containerCapturedView_)->userInteractionEnabled = true;
    root->addSubview(containerCapturedView_);
    activate(containerCapturedView_->topAnchor().constraintEqualTo(safe.topAnchor()));
    activate(containerCapturedView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor()));
    activate(containerCapturedView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(containerCapturedView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()));

    // The tinted band ends at a fixed 203 design points below the safe area, whatever its labels
    // need. The card frame further down hangs on the bottom of the instructions instead, so longer
    // text moves the frame but not the edge of the band.
    auto header = placed(std::make_shared<ui::View>());
    header->name = "captureHeaderView";
    header->userInteractionEnabled = false;
    header->backgroundColor = bgColorTransparent_;
    containerCapturedView_->addSubview(header);
    activate(header->topAnchor().constraintEqualTo(safe.topAnchor()));
    activate(header->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(header->trailingAnchor().constraintEqualTo(root->trailingAnchor()));
    activate(header->bottomAnchor().constraintEqualTo(safe.topAnchor(), 203 * h));

    placed(titleInfo_)->text = "Captura de los datos de la parte frontal de tu INE";
    titleInfo_->numberOfLines = 1;
    titleInfo_->adjustsFontSizeToFitWidth = true;
    // Only the weight changes; the point size stays the label's own. The instructions here and
    // "IMPORTANTE" on the other face take their size from it, so a new title size changes them
    // too.
    titleInfo_->font = ui::Font::boldSystem(titleInfo_->font.pointSize);
    titleInfo_->textColor = ui::Color::white();
    titleInfo_->textAlignment = ui::TextAlignment::Center;
    header->addSubview(titleInfo_);
    activate(titleInfo_->topAnchor().constraintEqualTo(header->topAnchor(), 80 * h));
    activate(titleInfo_->leftAnchor().constraintEqualTo(header->leftAnchor(), 20 * w));
    activate(titleInfo_->rightAnchor().constraintEqualTo(header->rightAnchor(), -20 * w));

    auto instructions = placed(std::make_shared<ui::Label>());
    instructions->name = "captureInstructionsInfo";
    instructions->text =
        "Ubica tu identificación dentro del marco\npara poder tomar la fotografía, recuerda "
        "usar\nun fondo liso.";
    instructions->numberOfLines = 3;
    // Four points below the title, so a 17-point title would give 13-point instructions. The size
    // is not scaled by the width factor, unlike the button fonts.
    instructions->font = ui::Font::system(titleInfo_->font.pointSize - 4.0);
    instructions->textColor = ui::Color::white();
    instructions->textAlignment = ui::TextAlignment::Center;
    header->addSubview(instructions);
    activate(instructions->topAnchor().constraintEqualTo(titleInfo_->bottomAnchor(), 20 * h));
    activate(instructions->leftAnchor().constraintEqualTo(header->leftAnchor(), 20 * w));
    activate(instructions->rightAnchor().constraintEqualTo(header->rightAnchor(), -20 * w));

    // The frame and the preview inside it are siblings, not parent and child. A mask put on one of
    // them therefore doesn't cut the other.
    placed(containerPreviewView_)->userInteractionEnabled = false;
    containerPreviewView_->layer.borderWidth = 3.0;
    containerPreviewView_->layer.borderColor = kAmber;
    containerCapturedView_->addSubview(containerPreviewView_);
    activate(containerPreviewView_->topAnchor().constraintEqualTo(instructions->bottomAnchor(),
                                                                  40 * h));
    activate(containerPreviewView_->leftAnchor().constraintEqualTo(root->leftAnchor(), 7 * w));
    activate(containerPreviewView_->rightAnchor().constraintEqualTo(root->rightAnchor(), -7 * w));
    // The 14 is the left and right inset of 7 taken together, so the height matches the real width
    // of the frame. With a width of 360 and a factor of 1 this is (360 - 14) * 0.6279, about 217.3
    // points. The height is a constant: if the root's width changes later, the sides follow and
    // the height doesn't.
    activate(containerPreviewView_->heightAnchor().constraintEqualToConstant(
        (widthView_ - 14 * w) * kCardAspect));

    placed(previewView_)->userInteractionEnabled = false;
    containerCapturedView_->addSubview(previewView_);
    // The inset of 5 on each side keeps the picture off the frame's 3-point border. At factor 1
    // the preview is 336 by about 207.3 points. The border width isn't scaled while the inset is,
    // so a factor below 0.6 would let the picture cover part of the border.
    activate(previewView_->topAnchor().constraintEqualTo(containerPreviewView_->topAnchor(), 5 * h));
    activate(previewView_->leftAnchor().constraintEqualTo(containerPreviewView_->leftAnchor(), 5 * w));
    activate(
        previewView_->rightAnchor().constraintEqualTo(containerPreviewView_->rightAnchor(), -5 * w));
    activate(previewView_->bottomAnchor().constraintEqualTo(containerPreviewView_->bottomAnchor(),
                                                            -5 * h));

    placed(actionView_)->userInteractionEnabled = true;
    actionView_->backgroundColor = bgColorTransparent_;
    containerCapturedView_->addSubview(actionView_);
    // With the top on the frame and the bottom on the safe area, this view has no height of its
    // own. It absorbs the differences between screens, and a taller frame or longer instructions
    // leave less room for the two buttons.
    activate(actionView_->topAnchor().constraintEqualTo(containerPreviewView_->bottomAnchor()));
    activate(actionView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(actionView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor()));
    activate(actionView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()));

    placed(cameraButton_)->title = "Tomar fotografía";
    cameraButton_->titleFont = ui::Font::boldSystem(15.2 * w);
    cameraButton_->layer.borderWidth = 1.0;
    cameraButton_->layer.borderColor = ui::Color::white();
    // A little under half of the 45-point height, which gives nearly round ends. Radius and height
    // both use the height factor, so the shape holds on other screens; change them together.
    cameraButton_->layer.cornerRadius = 21.4 * h;
    cameraButton_->tintColor = ui::Color::white();
    wire(*cameraButton_, target, "actionCameraCapture:");
    actionView_->addSubview(cameraButton_);
    activate(cameraButton_->topAnchor().constraintEqualTo(actionView_->topAnchor(), 55 * h));
    // The sides hang on the root, not on the action area, although the button is a child of the
    // latter. At a width of 360 it is 360 - 140 = 220 points wide.
    activate(cameraButton_->leftAnchor().constraintEqualTo(root->leftAnchor(), 70 * w));
    activate(cameraButton_->rightAnchor().constraintEqualTo(root->rightAnchor(), -70 * w));
    activate(cameraButton_->heightAnchor().constraintEqualToConstant(45 * h));

    placed(returnLabel_)->title = "Regresar";
    returnLabel_->titleColor = ui::Color::white();
    returnLabel_->titleFont = ui::Font::boldSystem(13 * w);
    // The button reads "Regresar", but its touch arrives at `actionFillManually`. Look there for
    // what leaving the screen does.
    wire(*returnLabel_, target, "actionFillManually:");
    actionView_->addSubview(returnLabel_);
    activate(returnLabel_->topAnchor().constraintEqualTo(cameraButton_->bottomAnchor(), 40 * h));
    // Insets of 150 on both sides leave 60 points at a width of 360, so a longer title needs
    // smaller insets.
    activate(returnLabel_->leftAnchor().constraintEqualTo(root->leftAnchor(), 150 * w));
    activate(returnLabel_->rightAnchor().constraintEqualTo(root->rightAnchor(), -150 * w));
}

// Builds the confirmation face as one vertical chain: logo, photo frame, "IMPORTANTE" line, hint,
// button area. Moving one link moves everything below it, except the two buttons, which hang on
// the root's bottom. The root must already have its final width, and the scale factors must be
// set.
void IFEScanController::confirmationViewBuild() {
    const auto& root = view();
    const auto safe = root->safeAreaLayoutGuide();
    const double h = heightViewFactor_;
    const double w = widthViewFactor_;
    // Both computed heights follow the root's width now; they are not updated later.
    const double width = root->frame.width();
    const auto target = std::static_pointer_cast<ui::Responder>(shared_from_this());
    // The reference is taken without a check, so the environment has to carry an asset store by
    // the time the view loads.
    const auto& assets = *environment().assets;

    placed(confirmationView_)->userInteractionEnabled = true;
    root->addSubview(confirmationView_);
    activate(confirmationView_->topAnchor().constraintEqualTo(safe.topAnchor()));
    activate(confirmationView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(confirmationView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()));
    activate(confirmationView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor()));
    // Both faces fill the same area of the root. This one starts hidden so that the capture face
    // is what the user sees first.
    confirmationView_->hidden = true;

    // The band gets no bottom and no height, only a top and two sides. Clipping is off so that the
    // error line is still drawn where it reaches past the band's bounds.
    auto errorBand = placed(std::make_shared<ui::View>());
    errorBand->name = "containerErrorView";
    errorBand->userInteractionEnabled = false;
    errorBand->clipsToBounds = false;
    confirmationView_->addSubview(errorBand);
    activate(errorBand->topAnchor().constraintEqualTo(safe.topAnchor()));
    activate(errorBand->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(errorBand->trailingAnchor().constraintEqualTo(root->trailingAnchor()));

    // Empty until `setErrorInfo` writes a line. At factor 1 the line starts 80 points below the
    // safe area, between the logo's end at 64 and the photo frame's start at 144. A longer text
    // shrinks to the width instead of running past the sides.
    placed(errorInfo_)->text = "";
    errorInfo_->adjustsFontSizeToFitWidth = true;
    errorInfo_->font = ui::Font::boldSystem(errorInfo_->font.pointSize);
    errorInfo_->textColor = ui::Color::black();
    errorInfo_->textAlignment = ui::TextAlignment::Center;
    errorBand->addSubview(errorInfo_);
    activate(errorInfo_->topAnchor().constraintEqualTo(errorBand->topAnchor(), 80 * h));
    activate(errorInfo_->leftAnchor().constraintEqualTo(errorBand->leftAnchor(), 20 * w));
    activate(errorInfo_->rightAnchor().constraintEqualTo(errorBand->rightAnchor(), -20 * w));

    auto logo = placed(std::make_shared<ui::ImageView>());
    logo->name = "logoImageView";
    logo->userInteractionEnabled = false;
    logo->image = assets.image("splashLogo");
    confirmationView_->addSubview(logo);
    activate(logo->topAnchor().constraintEqualTo(confirmationView_->topAnchor(), 30 * h));
    activate(logo->leftAnchor().constraintEqualTo(root->leftAnchor(), 95 * w));
    activate(logo->rightAnchor().constraintEqualTo(root->rightAnchor(), -95 * w));
    // 190 is the two side insets of 95. At a width of 360 the logo is 170 wide and 170 * 0.2 = 34
    // high, so `logoAspect_` has to match the picture's height per unit of width.
    activate(logo->heightAnchor().constraintEqualToConstant((width - 190 * w) * logoAspect_));

    placed(resultImageView_)->userInteractionEnabled = false;
    resultImageView_->layer.borderWidth = 3.0;
    resultImageView_->layer.borderColor = kAmber;
    confirmationView_->addSubview(resultImageView_);
    activate(resultImageView_->topAnchor().constraintEqualTo(logo->bottomAnchor(), 80 * h));
    activate(resultImageView_->leftAnchor().constraintEqualTo(root->leftAnchor(), 35 * w));
    activate(resultImageView_->rightAnchor().constraintEqualTo(root->rightAnchor(), -35 * w));
    // The same card proportion as on the capture face, with insets of 35: (360 - 70) * 0.6279 is
    // about 182.1 points. Both frames share `kCardAspect`, so the photo is shown in nearly the
    // shape it was framed in.
    activate(resultImageView_->heightAnchor().constraintEqualToConstant((width - 70 * w) *
                                                                        kCardAspect));

    placed(captureImageView_)->userInteractionEnabled = false;
    confirmationView_->addSubview(captureImageView_);
    // Added after the frame and inset by 5 like the live preview, so the still lies above the
    // frame view and leaves its border free. At factor 1 it is 280 by about 172.1 points.
    activate(captureImageView_->topAnchor().constraintEqualTo(resultImageView_->topAnchor(), 5 * h));
    activate(
        captureImageView_->leftAnchor().constraintEqualTo(resultImageView_->leftAnchor(), 5 * w));
    activate(
        captureImageView_->rightAnchor().constraintEqualTo(resultImageView_->rightAnchor(), -5 * w));
    activate(captureImageView_->bottomAnchor().constraintEqualTo(resultImageView_->bottomAnchor(),
                                                                 -5 * h));

    auto important = placed(std::make_shared<ui::Label>());
    important->name = "importantInfo";
    important->text = "IMPORTANTE";
    important->adjustsFontSizeToFitWidth = true;
    important->font = ui::Font::boldSystem(titleInfo_->font.pointSize);
    important->textColor = kAmber;
    important->textAlignment = ui::TextAlignment::Center;
    confirmationView_->addSubview(important);
    // Placed by its centre, not its top, so that the icons can share the same line whatever the
    // label's height is. The 66 here and the one in `infoIcon` must stay equal.
    activate(important->centerYAnchor().constraintEqualTo(resultImageView_->bottomAnchor(), 66 * h));
    activate(important->leftAnchor().constraintEqualTo(confirmationView_->leftAnchor(), 129 * w));
    activate(important->rightAnchor().constraintEqualTo(confirmationView_->rightAnchor(), -129 * w));

    // One picture object for both icons, each centred on the line of "IMPORTANTE".
    const auto icon = assets.image("infoAlertIcon");
    // Sets what both icons have in common, including the vertical position. The sides and the
    // height are left to the caller, because the two icons mirror each other around the label; an
    // icon without them would be underdetermined.
    const auto infoIcon = [&](const char* name) {
        auto view = placed(std::make_shared<ui::ImageView>());
        view->name = name;
        view->userInteractionEnabled = false;
        view->image = icon;
        confirmationView_->addSubview(view);
        activate(view->centerYAnchor().constraintEqualTo(resultImageView_->bottomAnchor(), 66 * h));
        return view;
    };
    const auto leftIcon = infoIcon("leftInfoIcon");
    // At a width of 360 the label runs from 129 to 231. The left icon then spans 93 to 115 and the
    // right one 245 to 267, each 22 wide, with a gap of 14 to the label. Their height of 16
    // follows the other factor, so the box's proportions vary with the screen.
    activate(leftIcon->leftAnchor().constraintEqualTo(root->leftAnchor(), 93 * w));
    activate(leftIcon->rightAnchor().constraintEqualTo(important->leftAnchor(), -14 * w));
    activate(leftIcon->heightAnchor().constraintEqualToConstant(16 * h));
    const auto rightIcon = infoIcon("rightInfoIcon");
    activate(rightIcon->leftAnchor().constraintEqualTo(important->rightAnchor(), 14 * w));
    activate(rightIcon->rightAnchor().constraintEqualTo(root->rightAnchor(), -93 * w));
    activate(rightIcon->heightAnchor().constraintEqualToConstant(16 * h));

    auto hint = placed(std::make_shared<ui::Label>());
    hint->name = "hintInfo";
    hint->numberOfLines = 2;
    hint->text =
        "Asegúrate de que los datos de tu INE pueden\n leerse de forma clara en la fotografía.";
    hint->adjustsFontSizeToFitWidth = true;
    hint->textColor = ui::Color::black();
    hint->textAlignment = ui::TextAlignment::Center;
    confirmationView_->addSubview(hint);
    // Hangs on the label's bottom, while the label itself is held by its centre. A larger font for
    // "IMPORTANTE" therefore pushes the hint down by half of the added height.
    activate(hint->topAnchor().constraintEqualTo(important->bottomAnchor(), 21 * h));
    activate(hint->leftAnchor().constraintEqualTo(confirmationView_->leftAnchor(), 60 * w));
    activate(hint->rightAnchor().constraintEqualTo(confirmationView_->rightAnchor(), -60 * w));

    placed(actionConfirmationView_)->userInteractionEnabled = true;
    actionConfirmationView_->tag = 3;
    confirmationView_->addSubview(actionConfirmationView_);
    // Takes the space from the hint to the safe area's bottom. It is the parent of both buttons,
    // yet they are positioned against the root, so its height doesn't move them.
    activate(actionConfirmationView_->topAnchor().constraintEqualTo(hint->bottomAnchor(), 5 * h));
    activate(actionConfirmationView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(actionConfirmationView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor()));
    activate(actionConfirmationView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()));

    placed(retryButton_)->title = "Intentar nuevamente";
    retryButton_->titleColor = ui::Color::black();
    retryButton_->layer.borderWidth = 1.0;
    retryButton_->layer.borderColor = ui::Color::black();
    retryButton_->layer.cornerRadius = 21.4 * h;
    retryButton_->titleFont = ui::Font::boldSystem(14 * w);
    wire(*retryButton_, target, "actionRetry:");
    actionConfirmationView_->addSubview(retryButton_);
    // The root's bottom, not the safe area's, by the width factor.
    activate(retryButton_->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -85 * w));
    // At a width of 360 this button spans 19 to 176, which is 157 points. The 184 on the right is
    // the room kept for the gap and the continue button.
    activate(retryButton_->leftAnchor().constraintEqualTo(root->leftAnchor(), 19 * w));
    activate(retryButton_->rightAnchor().constraintEqualTo(root->rightAnchor(), -184 * w));
    activate(retryButton_->heightAnchor().constraintEqualToConstant(40 * h));

    placed(continueButton_)->title = "Continuar";
    continueButton_->layer.borderWidth = 1.0;
    continueButton_->backgroundColor = ui::Color::black();
    continueButton_->layer.cornerRadius = 21.4 * h;
    continueButton_->tintColor = ui::Color::white();
    continueButton_->titleFont = ui::Font::boldSystem(16 * w);
    wire(*continueButton_, target, "actionContinue:");
    actionConfirmationView_->addSubview(continueButton_);
    activate(continueButton_->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -85 * w));
    // Starts from the retry button's right edge, so the gap of 10 survives a change of that
    // button's width. At 360 it spans 186 to 341, 155 points. The retry button must be in the tree
    // before this line is activated.
    activate(continueButton_->leftAnchor().constraintEqualTo(retryButton_->rightAnchor(), 10 * w));
    activate(continueButton_->rightAnchor().constraintEqualTo(root->rightAnchor(), -19 * w));
    activate(continueButton_->heightAnchor().constraintEqualToConstant(40 * h));
}

// Reads the view's bounds at the moment of the call, so layout must have run; before that, the
// squares would be computed from a zero size. The mask doesn't follow a later resize, and another
// call replaces it. On a bordered view, what remains of the border looks like four corner
// brackets.
void IFEScanController::drawGuide(ui::View& containerView) {
    const ui::Rect bounds = containerView.bounds();
    const double w = bounds.width();
    const double h = bounds.height();
    // The width factor serves both directions, which keeps the pieces square even when the two
    // scale factors differ.
    const double s = kGuideSquare * widthViewFactor_;
    // Each entry is an origin and a size in the view's own coordinates. For a view of 346 by 217.3
    // and a side of 30, the right squares start at x 316 and the lower ones at y 187.3.
    containerView.layer.mask = std::vector<ui::Rect>{
        {{w - s, 0.0}, {s, s}},      // top right
        {{0.0, 0.0}, {s, s}},        // top left
        {{0.0, h - s}, {s, s}},      // bottom left
        {{w - s, h - s}, {s, s}},    // bottom right
    };
}

}  // namespace tarvo::camera
