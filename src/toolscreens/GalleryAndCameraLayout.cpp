// The profile photo picker's view tree: the chooser under a black top bar.

#include "platform/LogLine.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/GalleryAndCameraController.hpp"
#include "viewframe/imagenative/NativeImage.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

// Builds the tree, decodes the icons, fills the stacks and activates the constraints last, when
// the views they join share one tree. viewDidLoad in ImagePickerScreen calls it; it appends
// subviews and targets without clearing old ones, so it is meant to run once for a screen.
void GalleryAndCameraController::setupUI() {
    platform::printLine("#### setupUI ####");
    const auto& root = view();
    const auto self = std::static_pointer_cast<ui::Responder>(shared_from_this());
    const auto& codec = *environment().imageCodec;

    // The container arrives with previewView_ already in it, so the bar, the button row and the
    // title added below lie above the preview.
    const auto container = makeContainer();
    topBar_->addSubview(stackView_);
    topBar_->backgroundColor = ui::Color::black();
    root->addSubview(container);
    container->addSubview(topBar_);
    container->addSubview(stackViewGalleryCameraButtons_);
    container->addSubview(stackViewTitle_);

    // Each icon on its own: one that does not decode leaves only its button without a picture.
    viewframe::guarded(
        [&] { back64ToImage_.set(viewframe::NativeImage(codec).getImage(back64Image_)); });
    viewframe::guarded(
        [&] { close64ToImage_.set(viewframe::NativeImage(codec).getImage(close64Image_)); });

    // The decode above may have failed and left the value unset, so it is checked before the
    // getter is used.
    if (back64ToImage_.isInitialized()) {
        goBackButton_->image = std::make_shared<const ui::Image>(back64ToImage());
    }
    // Both bar buttons send the action that the constructor registered, so back and close do the
    // same.
    goBackButton_->addTarget(self, "closeButtonPressed:", ui::ControlEvent::TouchUpInside);
    goBackButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    goBackButton_->contentEdgeInsets = {10.0, 10.0, 10.0, 10.0};

    // A host without the logo leaves the logo view empty.
    titleView_ = std::make_shared<ui::ImageView>(environment().assets->image("LogoHeaderTarvoPay"));
    // This is a new object in place of the one from the constructor, so it has to be made before
    // stackView_ and the loop below take it.
    titleView_->name = "titleView";
    // The logo is a picture only and takes no touches.
    titleView_->userInteractionEnabled = false;
    titleView_->contentMode = ui::ContentMode::ScaleAspectFit;

    if (close64ToImage_.isInitialized()) {
        closeButton_->image = std::make_shared<const ui::Image>(close64ToImage());
    }
    closeButton_->addTarget(self, "closeButtonPressed:", ui::ControlEvent::TouchUpInside);
    closeButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    // With the 33-point size set below, the insets leave 13 points for the cross; the 40-point
    // back button keeps 20 for its arrow.
    closeButton_->contentEdgeInsets = {10.0, 10.0, 10.0, 10.0};

    stackView_->addArrangedSubview(goBackButton_);
    stackView_->addArrangedSubview(titleView_);
    stackView_->addArrangedSubview(closeButton_);
    stackView_->alignment = ui::StackAlignment::Center;
    stackView_->axis = ui::Axis::Horizontal;
    // Spaces the centres of arrow, logo and cross evenly, whatever their widths.
    stackView_->distribution = ui::StackDistribution::EqualCentering;

    // Has to come before the constraints, since it puts the buttons and the label into the stacks
    // that join them to the tree.
    configureChooser(*stackViewGalleryCameraButtons_);

    // Without this, constraints made from the autoresizing masks would compete with the ones
    // below. A view that gets a constraint of its own here belongs in this list; the root does
    // not, as its host sizes it.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             titleView_, topBar_, stackView_, goBackButton_, closeButton_, container,
             stackViewGalleryCameraButtons_, stackViewTitle_, label_, cammeraButton_,
             galleryButton_, previewView_}) {
        v->translatesAutoresizingMaskIntoConstraints = false;
    }

    // The chooser part gives 16 constraints and the top bar adds 12, which makes the 28 in all.
    auto constraints = chooserConstraints(*container, *stackViewGalleryCameraButtons_);
    // The bar hangs from the safe area while the container fills the whole root, so the strip
    // above the bar is the container's white. stackView_ is pinned to the safe area too, not to
    // its parent topBar_: it has the same top and the same 44-point height, but is inset by 8 on
    // the left and 13 on the right.
    const auto safe = root->safeAreaLayoutGuide();
    constraints.insert(
        constraints.end(),
        {
            topBar_->topAnchor().constraintEqualTo(safe.topAnchor()),
            topBar_->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
            topBar_->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
            topBar_->heightAnchor().constraintEqualToConstant(44.0),
            stackView_->topAnchor().constraintEqualTo(safe.topAnchor()),
            stackView_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 8.0),
            stackView_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), -13.0),
            stackView_->heightAnchor().constraintEqualToConstant(44.0),
            goBackButton_->heightAnchor().constraintEqualToConstant(40.0),
            goBackButton_->widthAnchor().constraintEqualToConstant(40.0),
            closeButton_->heightAnchor().constraintEqualToConstant(33.0),
            closeButton_->widthAnchor().constraintEqualToConstant(33.0),
        });
    ui::LayoutConstraint::activate(constraints);
}

}  // namespace tarvo::toolscreens
