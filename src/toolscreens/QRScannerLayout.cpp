// The scanner's view tree: scan mode, with the manual-mode parts hidden or below the screen.

#include <memory>

#include "platform/LogLine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/QRScannerController.hpp"
#include "toolscreens/ScanIcon.hpp"
#include "viewframe/imagenative/Base64.hpp"
#include "viewframe/imagenative/NativeImage.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

namespace {

// The design's reference screen, in points.
constexpr double kDesignHeight = 667.0;
// Widths and heights get separate factors, so the layout stretches to the screen instead of
// keeping the design's proportions. A root view 414 points wide gives 414 / 375 = 1.104, and a
// 16-point margin becomes about 17.7.
constexpr double kDesignWidth = 375.0;

// The divisor is a floating-point number; whole-number division would turn each part below 255
// into 0. 205 gives about 0.804. The colour is opaque.
constexpr ui::Color rgb255(int red, int green, int blue) {
    return {red / 255.0, green / 255.0, blue / 255.0, 1.0};
}
constexpr ui::Color kContainerShadow = rgb255(1, 32, 36);
constexpr ui::Color kScannerBorder = rgb255(205, 205, 205);
constexpr ui::Color kContinueFill = rgb255(230, 230, 230);

// Made and activated one at a time, in the order the layout lists them.
void pin(const ui::Anchor& first, const ui::Anchor& second, double constant = 0.0) {
    // The constant is added to the second anchor, and positive means right or down. An inset from
    // a trailing edge is therefore negative, as in the -13 of the title row.
    first.constraintEqualTo(second, constant)->setActive(true);
}
// A size refers to no other view, so it may be pinned before the view has a parent, as happens
// with the back and close buttons.
void pin(const ui::Anchor& size, double constant) {
    size.constraintEqualToConstant(constant)->setActive(true);
}

void addTo(ui::View& parent, const std::shared_ptr<ui::View>& child) {
    // Left on, the view's autoresizing mask would be turned into constraints of its own, and these
    // would compete with the pinned ones.
    child->translatesAutoresizingMaskIntoConstraints = false;
    parent.addSubview(child);
}

std::shared_ptr<ui::Button> makeButton(const char* name) {
    auto button = std::make_shared<ui::Button>();
    button->name = name;
    // Switched off here because these buttons reach their parents through `addSubview` or
    // `addArrangedSubview`, not through `addTo`.
    button->translatesAutoresizingMaskIntoConstraints = false;
    return button;
}

}  // namespace

// Parents are added before their children are pinned to them, and the order among siblings matters
// too: a later one is drawn over an earlier one, so the preview lies over `scannerView_`.
void QRScannerController::setupUI() {
    const auto& root = view();
    // The target of the buttons' actions. The cast needs the screen to be owned by a `shared_ptr`,
    // so this method can't be called from the constructor.
    const auto self = std::static_pointer_cast<ui::Responder>(shared_from_this());
    const auto& codec = *environment().imageCodec;
    root->backgroundColor = ui::Color::white();

    // Taken once from the frame the root view has now; nothing recomputes them.
    heightViewFactor_ = root->frame.height() / kDesignHeight;
    widthViewFactor_ = root->frame.width() / kDesignWidth;
    // `hf` scales vertical gaps and heights, `wf` the side margins and the title font. On a view
    // 812 points high `hf` is about 1.217, so the manual panel's 69 points become about 84. The
    // top bar and the icon buttons keep fixed sizes.
    const double hf = heightViewFactor_;
    const double wf = widthViewFactor_;

    auto container = std::make_shared<ui::View>();
    container->name = "container";
    container->backgroundColor = ui::Color::white();
    container->userInteractionEnabled = true;
    // Masking would cut the shadow off at the container's edges, since a shadow is drawn outside
    // them.
    container->layer.masksToBounds = false;
    container->layer.cornerRadius = 5.0;
    container->layer.shadowColor = kContainerShadow;
    container->layer.shadowOffset = {0.0, 0.0};
    container->layer.shadowRadius = 30.0;
    // The opacity is the single-precision value nearest to 0.15 widened to double, so it differs
    // slightly from the literal 0.15.
    container->layer.shadowOpacity = static_cast<double>(0.15f);
    addTo(*root, container);
    // The container fills the root view to its real edges, not the safe area, so a view pinned to
    // its bottom ends at the bottom of the screen.
    pin(container->topAnchor(), root->topAnchor());                  // 1
    pin(container->bottomAnchor(), root->bottomAnchor());            // 2
    pin(container->leadingAnchor(), root->leadingAnchor());          // 3
    pin(container->trailingAnchor(), root->trailingAnchor());        // 4

    topBar_->name = "topBar";
    safeTopBar_->name = "safeTopBar";
    addTo(*container, topBar_);
    addTo(*container, safeTopBar_);
    safeTopBar_->backgroundColor = ui::Color::black();
    safeTopBar_->userInteractionEnabled = false;
    pin(safeTopBar_->topAnchor(), root->topAnchor());                // 5
    pin(safeTopBar_->leadingAnchor(), root->leadingAnchor());        // 6
    pin(safeTopBar_->trailingAnchor(), root->trailingAnchor());      // 7
    // This strip has no height of its own: it fills what lies between the screen's top and the top
    // bar. With a safe area that starts 47 points down it is 47 points high and the bar runs from
    // 47 to 91; with no inset it collapses to nothing. It keeps the area behind the light status
    // bar text black.
    pin(safeTopBar_->bottomAnchor(), topBar_->topAnchor());          // 8
    topBar_->backgroundColor = ui::Color::black();
    topBar_->userInteractionEnabled = true;

    // A host without the logo leaves the logo view empty.
    auto logoView =
        std::make_shared<ui::ImageView>(environment().assets->image("LogoHeaderTarvoPay"));
    logoView->name = "logo";
    logoView->translatesAutoresizingMaskIntoConstraints = false;
    stackView_->name = "stackView";
    addTo(*topBar_, stackView_);
    pin(topBar_->topAnchor(), root->safeAreaLayoutGuide().topAnchor());  // 9
    pin(topBar_->leadingAnchor(), root->leadingAnchor());                // 10
    pin(topBar_->trailingAnchor(), root->trailingAnchor());              // 11
    pin(topBar_->heightAnchor(), 44.0);                                  // 12
    logoView->userInteractionEnabled = false;
    logoView->contentMode = ui::ContentMode::ScaleAspectFit;

    // The back icon is tried only when the close icon decoded.
    viewframe::guarded([&] {
        // A value is set only when `getImage` returns, so `isInitialized` below tells whether an
        // icon can be used. Reading an unset one through its getter has no image to give, hence
        // the checks before each button takes its picture.
        close64ToImage_.set(viewframe::NativeImage(codec).getImage(close64Image_));
        back64ToImage_.set(viewframe::NativeImage(codec).getImage(back64Image_));
    });

    // An icon that did not decode leaves its button without an image.
    auto backButton = makeButton("backButton");
    backButton->userInteractionEnabled = true;
    backButton->tintColor = ui::Color::white();
    if (back64ToImage_.isInitialized()) {
        backButton->image = std::make_shared<const ui::Image>(back64ToImage());
    }
    // Back, close and continue all lead to this one action, which the base screen supplies; this
    // class registers just the scan and manual ones.
    backButton->addTarget(self, "actionFinish:", ui::ControlEvent::TouchUpInside);
    // The insets come off the button's fixed size: 40 points leave a 20-point icon here, and the
    // close button's 33 leave 13. The touch area stays larger than the picture.
    backButton->contentEdgeInsets = {10.0, 10.0, 10.0, 10.0};
    pin(backButton->heightAnchor(), 40.0);                           // 13
    pin(backButton->widthAnchor(), 40.0);                            // 14
    auto closeButton = makeButton("closeButton");
    closeButton->userInteractionEnabled = true;
    if (close64ToImage_.isInitialized()) {
        closeButton->image = std::make_shared<const ui::Image>(close64ToImage());
    }
    closeButton->addTarget(self, "actionFinish:", ui::ControlEvent::TouchUpInside);
    closeButton->contentEdgeInsets = {10.0, 10.0, 10.0, 10.0};
    pin(closeButton->heightAnchor(), 33.0);                          // 15
    pin(closeButton->widthAnchor(), 33.0);                           // 16

    // Arranged order is screen order from the leading edge: back, logo, close.
    stackView_->addArrangedSubview(backButton);
    stackView_->addArrangedSubview(logoView);
    stackView_->addArrangedSubview(closeButton);
    // Centring lets the buttons keep their heights of 40 and 33 in the 44-point bar; filling would
    // ask them to stretch against their own height constraints.
    stackView_->alignment = ui::StackAlignment::Center;
    stackView_->axis = ui::Axis::Horizontal;
    // Spaces the centres evenly, not the gaps, which puts the logo midway between the two button
    // centres whatever its width. On a 375-point screen the row runs from 8 to 362, the centres
    // are 28 and 345.5, and the logo sits at 186.75, close to the screen's middle at 187.5.
    // Changing a button's width or a side inset shifts the logo.
    stackView_->distribution = ui::StackDistribution::EqualCentering;
    pin(stackView_->topAnchor(), topBar_->topAnchor());              // 17
    pin(stackView_->bottomAnchor(), topBar_->bottomAnchor());        // 18
    pin(stackView_->leadingAnchor(), topBar_->leadingAnchor(), 8.0);     // 19
    pin(stackView_->trailingAnchor(), topBar_->trailingAnchor(), -13.0); // 20

    scanButtonView_->name = "scanButtonView";
    scanButtonView_->backgroundColor = ui::Color::white();
    scanButtonView_->userInteractionEnabled = true;
    addTo(*container, scanButtonView_);
    pin(scanButtonView_->topAnchor(), container->topAnchor(), 49.0 * hf);      // 21
    pin(scanButtonView_->leadingAnchor(), container->leadingAnchor());         // 22
    pin(scanButtonView_->trailingAnchor(), container->trailingAnchor());       // 23
    pin(scanButtonView_->heightAnchor(), 80.0 * hf);                           // 24

    auto scanButton = makeButton("scanButton");
    scanButton->userInteractionEnabled = true;
    // Unknown characters are skipped; bytes that make no image leave the button without one.
    if (auto icon = codec.decode(viewframe::decodeBase64(kScanIcon64Image))) {
        scanButton->image = std::make_shared<const ui::Image>(std::move(*icon));
    }
    scanButtonView_->addSubview(scanButton);
    pin(scanButton->topAnchor(), scanButtonView_->topAnchor());                // 25
    pin(scanButton->centerXAnchor(), scanButtonView_->centerXAnchor());        // 26
    pin(scanButton->widthAnchor(), 44.0);                                      // 27
    pin(scanButton->heightAnchor(), 38.0);                                     // 28
    scanButton->addTarget(self, "actionScan:", ui::ControlEvent::TouchUpInside);
    // A hidden view still takes part in layout, so its anchors stay usable: `actionManual` hangs
    // the manual panel from this strip's bottom.
    scanButtonView_->hidden = true;

    scannerView_->name = "scannerView";
    scannerView_->backgroundColor = ui::Color::white();
    scannerView_->userInteractionEnabled = false;
    scannerView_->layer.borderWidth = 2.0;
    scannerView_->layer.borderColor = kScannerBorder;
    addTo(*container, scannerView_);
    // The same four edges as `previewView_` below, so the two coincide. This one also carries the
    // anchor from which the manual panel hangs in scan mode.
    pin(scannerView_->topAnchor(), topBar_->bottomAnchor());                   // 29
    pin(scannerView_->bottomAnchor(), container->bottomAnchor());              // 30
    pin(scannerView_->leadingAnchor(), container->leadingAnchor());            // 31
    pin(scannerView_->trailingAnchor(), container->trailingAnchor());          // 32

    previewView_->name = "previewView";
    addTo(*container, previewView_);
    // These edges decide the size of the camera picture: `setUpCamera` lays the tree out and
    // copies the resulting bounds to the video preview.
    pin(previewView_->topAnchor(), topBar_->bottomAnchor());                   // 33
    pin(previewView_->bottomAnchor(), container->bottomAnchor());              // 34
    pin(previewView_->leadingAnchor(), container->leadingAnchor());            // 35
    pin(previewView_->trailingAnchor(), container->trailingAnchor());          // 36

    manualView_->name = "manualView";
    manualView_->backgroundColor = ui::Color::white();
    manualView_->userInteractionEnabled = true;
    addTo(*container, manualView_);
    manualViewTopConstraint_.set(
        manualView_->topAnchor().constraintEqualTo(scannerView_->bottomAnchor(), 49.0 * hf));
    // The one constraint kept in a member, because `placeManualView` has to switch it off later.
    // On a 667-point screen the panel starts at 667 + 49 = 716, below the visible area, which is
    // why it needs no hiding.
    manualViewTopConstraint()->setActive(true);                                // 37
    pin(manualView_->leadingAnchor(), container->leadingAnchor());             // 38
    pin(manualView_->trailingAnchor(), container->trailingAnchor());           // 39
    pin(manualView_->heightAnchor(), 69.0 * hf);                               // 40

    platform::printLine("*******QRScannerController*********1.1addTarget");

    manualButtonView_->name = "manualButtonView";
    manualButtonView_->backgroundColor = ui::Color::white();
    manualButtonView_->userInteractionEnabled = true;
    addTo(*container, manualButtonView_);
    // Tied to the panel's bottom, so this view follows when `placeManualView` moves the panel and
    // needs no constraint change of its own.
    pin(manualButtonView_->topAnchor(), manualView_->bottomAnchor(), 20.0 * hf); // 41
    pin(manualButtonView_->leadingAnchor(), container->leadingAnchor());         // 42
    pin(manualButtonView_->trailingAnchor(), container->trailingAnchor());       // 43
    pin(manualButtonView_->bottomAnchor(), container->bottomAnchor());           // 44

    auto continueButton = makeButton("continueButton");
    continueButton->userInteractionEnabled = true;
    continueButton->title = "Continuar";
    // The font follows the width factor, as the side margins do, so the title keeps its share of
    // the button's width.
    continueButton->titleFont = ui::Font::boldSystem(16.0 * wf);
    continueButton->tintColor = ui::Color::white();
    continueButton->layer.cornerRadius = 21.4;
    continueButton->layer.backgroundColor = kContinueFill;
    manualButtonView_->addSubview(continueButton);
    pin(continueButton->topAnchor(), manualButtonView_->topAnchor());                 // 45
    pin(continueButton->leadingAnchor(), manualButtonView_->leadingAnchor(), 16.0 * wf);   // 46
    // With the leading margin this leaves 375 - 32 = 343 points of button on the design's width.
    pin(continueButton->trailingAnchor(), manualButtonView_->trailingAnchor(), -16.0 * wf); // 47
    pin(continueButton->heightAnchor(), 49.9 * hf);                                   // 48
    continueButton->addTarget(self, "actionFinish:", ui::ControlEvent::TouchUpInside);
    // Completes the scan-mode start: this view and the scan button's strip are hidden while the
    // scanner and preview show, the same state `actionScan` restores.
    manualButtonView_->hidden = true;
}

}  // namespace tarvo::toolscreens
