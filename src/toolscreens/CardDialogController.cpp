/*
 * Builds a card dialog in code from a Style that the derived class supplies. The constructor makes
 * the views and registers the actions; viewDidLoad puts the views into one tree, asks for the
 * Style once and hands it to the create steps, which add constraints, texts and colours. The tree
 * has to come first, because those steps tie views of different branches to one another. Sizes
 * come from alertViewHeight_ and alertViewWidth_ and are turned into constants during loading, so
 * a setter called later changes no constraint.
 */
#include "toolscreens/CardDialogController.hpp"

#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

namespace {

void activate(const std::shared_ptr<ui::LayoutConstraint>& constraint) {
    constraint->setActive(true);
}

}  // namespace

// The frame is read through `this->environment()`, because the parameter of the same name hides
// the method and has already been moved from when mainDisplayRect_ is initialised.
CardDialogController::CardDialogController(const ui::Coder& coder,
                                           std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ViewController(coder, std::move(environment)),
      alertView_(std::make_shared<ui::View>()),
      emptyView_(std::make_shared<ui::View>()),
      closeButton_(std::make_shared<ui::Button>()),
      titleLabel_(std::make_shared<ui::Label>()),
      subtitleLabel_(std::make_shared<ui::Label>()),
      okButton_(std::make_shared<ui::Button>()),
      mainDisplayRect_(this->environment().screen.applicationFrame) {
    // Starting values for H and W; the setters can replace them until the view loads.
    alertViewHeight_ = mainDisplayRect_.size.height;
    alertViewWidth_ = mainDisplayRect_.size.width;
    alertView_->name = "alertView";
    emptyView_->name = "emptyView";
    closeButton_->name = "closeButton";
    titleLabel_->name = "titleLabel";
    subtitleLabel_->name = "subtitleLabel";
    okButton_->name = "okButton";
    // The handlers capture a bare `this`, since shared_from_this() cannot be used inside a
    // constructor. For the same reason the buttons get their targets later, in the create steps.
    // okButtonPressed() is looked up when the button is pressed, so the derived class's version
    // runs.
    registerAction("okButtonPressed:", [this](ui::View&) { okButtonPressed(); });
    registerAction("closeButtonPressed:", [this](ui::View&) { closeButtonPressed(); });
}

void CardDialogController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto& root = view();
    root->addSubview(emptyView_);
    emptyView_->addSubview(alertView_);
    emptyView_->addSubview(closeButton_);  // above the card
    alertView_->addSubview(titleLabel_);
    alertView_->addSubview(subtitleLabel_);
    alertView_->addSubview(okButton_);

    // Fetched after the base has loaded the view and kept for all steps, so they work from the
    // same values even if style() computes them anew.
    const Style look = style();
    createEmptyView();
    createAlertView(look);
    createCloseButton(look);
    createTitle(look);
    createSubtitle(look);
    createOkButton(look);
    root->backgroundColor = ui::Color{0.0, 0.0, 0.0, 0.5};
}

void CardDialogController::createEmptyView() {
    const auto& root = view();
    emptyView_->translatesAutoresizingMaskIntoConstraints = false;
    activate(emptyView_->topAnchor().constraintEqualTo(root->topAnchor()));
    activate(emptyView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()));
    activate(emptyView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(emptyView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()));
    // Alpha 0 keeps this layer invisible, so the half-black root shows around the card.
    emptyView_->backgroundColor = ui::Color{1.0, 1.0, 1.0, 0.0};
}

void CardDialogController::createAlertView(const Style& look) {
    const auto& root = view();
    alertView_->translatesAutoresizingMaskIntoConstraints = false;
    // A fixed height, not tied to the root: with H = 800 and a divisor of 2.0 the card is 400
    // points high.
    activate(alertView_->heightAnchor().constraintEqualToConstant(alertViewHeight_ /
                                                                   look.cardHeightDivisor));
    activate(alertView_->widthAnchor().constraintEqualToConstant(alertViewWidth_ / 1.1));
    activate(alertView_->centerXAnchor().constraintEqualTo(root->centerXAnchor()));
    activate(alertView_->centerYAnchor().constraintEqualTo(root->centerYAnchor()));
    alertView_->backgroundColor = ui::Color::white();
    alertView_->layer.cornerRadius = 5.0;
}

// The button's centre lies on the card's top edge, so of its 160 points 80 stand above the card
// and 80 cover it. That overlap is why it is a sibling added after the card.
void CardDialogController::createCloseButton(const Style& look) {
    closeButton_->translatesAutoresizingMaskIntoConstraints = false;
    activate(closeButton_->heightAnchor().constraintEqualToConstant(160.0));
    activate(closeButton_->widthAnchor().constraintEqualToConstant(160.0));
    activate(closeButton_->centerYAnchor().constraintEqualTo(alertView_->topAnchor()));
    activate(closeButton_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    // A host without the picture gets a button of the same size and action, showing nothing.
    closeButton_->image = environment().assets->image(look.iconName);
    // Leaves 160 - 40 - 40 = 80 points a side for the picture, while the touch area stays 160
    // points wide.
    closeButton_->contentEdgeInsets = {40.0, 40.0, 40.0, 40.0};
    closeButton_->addTarget(shared_from_this(), "okButtonPressed:",
                            ui::ControlEvent::TouchUpInside);
}

void CardDialogController::createTitle(const Style& look) {
    titleLabel_->translatesAutoresizingMaskIntoConstraints = false;
    // Measured from the card's centre and growing downwards, so a negative offset puts the title
    // above the middle.
    activate(titleLabel_->centerYAnchor().constraintEqualTo(alertView_->centerYAnchor(),
                                                            look.titleOffset));
    activate(titleLabel_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    titleLabel_->text = look.title;
    titleLabel_->font = ui::Font::boldSystem(look.titleFontSize);
    titleLabel_->textColor = ui::Color::black();
}

void CardDialogController::createSubtitle(const Style& look) {
    subtitleLabel_->translatesAutoresizingMaskIntoConstraints = false;
    // The box is H / 10 high and centred 8 points below the card's centre. With H = 800 it is 80
    // high and reaches from 32 above that centre to 48 below it; a titleOffset has to clear this
    // range to keep the two texts apart.
    activate(subtitleLabel_->centerYAnchor().constraintEqualTo(alertView_->centerYAnchor(), 8.0));
    activate(subtitleLabel_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    activate(subtitleLabel_->heightAnchor().constraintEqualToConstant(alertViewHeight_ / 10.0));
    activate(subtitleLabel_->widthAnchor().constraintEqualToConstant(alertViewWidth_ /
                                                                      look.messageWidthDivisor));
    subtitleLabel_->text = look.message;
    subtitleLabel_->font = ui::Font::boldSystem(look.messageFontSize);
    subtitleLabel_->textColor = ui::Color::gray();
    // Wrapping works together with the fixed width above and the limit of two lines: a longer
    // message does not make the card grow.
    subtitleLabel_->lineBreakMode = ui::LineBreakMode::WordWrap;
    subtitleLabel_->numberOfLines = 2;
    subtitleLabel_->textAlignment = ui::TextAlignment::Center;
}

void CardDialogController::createOkButton(const Style& look) {
    okButton_->translatesAutoresizingMaskIntoConstraints = false;
    // Negative because y grows downwards: the button ends 20 points above the card's lower edge.
    activate(okButton_->bottomAnchor().constraintEqualTo(alertView_->bottomAnchor(), -20.0));
    activate(okButton_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    activate(okButton_->heightAnchor().constraintEqualToConstant(alertViewHeight_ /
                                                                  look.buttonHeightDivisor));
    // Narrower than the card, whose divisor is 1.1: with W = 390 the card is about 354.5 wide and
    // the button about 229.4, which leaves some 62.5 points on each side.
    activate(okButton_->widthAnchor().constraintEqualToConstant(alertViewWidth_ / 1.7));
    okButton_->title = look.button;
    okButton_->titleColor = ui::Color::white();
    okButton_->titleFont = ui::Font::boldSystem(look.buttonFontSize);
    okButton_->backgroundColor = ui::Color::black();
    // The radius is fixed while the height follows H: the ends are full half circles at a height
    // of 50, for example H = 800 with a divisor of 16.
    okButton_->layer.cornerRadius = 25.0;
    okButton_->addTarget(shared_from_this(), "okButtonPressed:", ui::ControlEvent::TouchUpInside);
}

void CardDialogController::closeButtonPressed() { dismiss(true); }

}  // namespace tarvo::toolscreens
