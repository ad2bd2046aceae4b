#include "camera/InePhotoAlertViewController.hpp"

#include "camera/FrontCaptureReset.hpp"
#include "platform/Log.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;

namespace {

void activate(const std::shared_ptr<ui::LayoutConstraint>& constraint) {
    constraint->setActive(true);
}

}  // namespace

InePhotoAlertViewController::InePhotoAlertViewController(
    const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ViewController(coder, std::move(environment)),
      alertView_(std::make_shared<ui::View>()),
      emptyView_(std::make_shared<ui::View>()),
      closeButton_(std::make_shared<ui::Button>()),
      titleLabel_(std::make_shared<ui::Label>()),
      subtitleLabel_(std::make_shared<ui::Label>()),
      okButton_(std::make_shared<ui::Button>()),
      mainDisplayRect_(this->environment().screen.applicationFrame) {
    alertViewHeight_ = mainDisplayRect_.size.height;
    alertViewWidth_ = mainDisplayRect_.size.width;
    alertView_->name = "alertView";
    emptyView_->name = "emptyView";
    closeButton_->name = "closeButton";
    titleLabel_->name = "titleLabel";
    subtitleLabel_->name = "subtitleLabel";
    okButton_->name = "okButton";
    registerAction("okButtonPressed:", [this](ui::View&) { okButtonPressed(); });
    registerAction("closeButtonPressed:", [this](ui::View&) { closeButtonPressed(); });
}

void InePhotoAlertViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto& root = view();
    root->addSubview(emptyView_);
    emptyView_->addSubview(alertView_);
    emptyView_->addSubview(closeButton_);  // above the card
    alertView_->addSubview(titleLabel_);
    alertView_->addSubview(subtitleLabel_);
    alertView_->addSubview(okButton_);

    createEmptyView();
    createAlertView();
    createCloseButton();
    createTitle();
    createSubtitle();
    createOkButton();
    root->backgroundColor = ui::Color{0.0, 0.0, 0.0, 0.5};
}

void InePhotoAlertViewController::createEmptyView() {
    const auto& root = view();
    emptyView_->translatesAutoresizingMaskIntoConstraints = false;
    activate(emptyView_->topAnchor().constraintEqualTo(root->topAnchor()));
    activate(emptyView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()));
    activate(emptyView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
    activate(emptyView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()));
    emptyView_->backgroundColor = ui::Color{1.0, 1.0, 1.0, 0.0};
}

void InePhotoAlertViewController::createAlertView() {
    const auto& root = view();
    alertView_->translatesAutoresizingMaskIntoConstraints = false;
    // Short screens get a taller card, so the message and the button keep their room.
    const double divisor = root->frame.size.height < 666.0 ? 2.5 : 2.8;
    activate(alertView_->heightAnchor().constraintEqualToConstant(alertViewHeight_ / divisor));
    activate(alertView_->widthAnchor().constraintEqualToConstant(alertViewWidth_ / 1.1));
    activate(alertView_->centerXAnchor().constraintEqualTo(root->centerXAnchor()));
    activate(alertView_->centerYAnchor().constraintEqualTo(root->centerYAnchor()));
    alertView_->backgroundColor = ui::Color::white();
    alertView_->layer.cornerRadius = 5.0;
}

void InePhotoAlertViewController::createCloseButton() {
    closeButton_->translatesAutoresizingMaskIntoConstraints = false;
    activate(closeButton_->heightAnchor().constraintEqualToConstant(160.0));
    activate(closeButton_->widthAnchor().constraintEqualToConstant(160.0));
    activate(closeButton_->centerYAnchor().constraintEqualTo(alertView_->topAnchor()));
    activate(closeButton_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    // A host without the picture gets a button of the same size and action, showing nothing.
    closeButton_->image = environment().assets->image("errorAlertIcon");
    closeButton_->contentEdgeInsets = {40.0, 40.0, 40.0, 40.0};
    closeButton_->addTarget(shared_from_this(), "okButtonPressed:",
                            ui::ControlEvent::TouchUpInside);
}

void InePhotoAlertViewController::createTitle() {
    titleLabel_->translatesAutoresizingMaskIntoConstraints = false;
    activate(titleLabel_->centerYAnchor().constraintEqualTo(alertView_->centerYAnchor(), -40.0));
    activate(titleLabel_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    titleLabel_->text = "Lectura incorrecta";
    titleLabel_->font = ui::Font::boldSystem(24.0);
    titleLabel_->textColor = ui::Color::black();
}

void InePhotoAlertViewController::createSubtitle() {
    const auto& root = view();
    subtitleLabel_->translatesAutoresizingMaskIntoConstraints = false;
    activate(subtitleLabel_->centerYAnchor().constraintEqualTo(alertView_->centerYAnchor(), 8.0));
    activate(subtitleLabel_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    activate(subtitleLabel_->heightAnchor().constraintEqualToConstant(alertViewHeight_ / 10.0));
    // Narrow screens give the message the card's width, so it still fits on two lines.
    const double divisor = root->frame.size.width < 375.0 ? 1.1 : 1.3;
    activate(subtitleLabel_->widthAnchor().constraintEqualToConstant(alertViewWidth_ / divisor));
    subtitleLabel_->text =
        "Asegúrate de que los datos de tu INE puedan leerse de forma clara en las fotografías.";
    subtitleLabel_->font = ui::Font::boldSystem(11.0);
    subtitleLabel_->textColor = ui::Color::gray();
    subtitleLabel_->lineBreakMode = ui::LineBreakMode::WordWrap;
    subtitleLabel_->numberOfLines = 2;
    subtitleLabel_->textAlignment = ui::TextAlignment::Center;
}

void InePhotoAlertViewController::createOkButton() {
    okButton_->translatesAutoresizingMaskIntoConstraints = false;
    activate(okButton_->bottomAnchor().constraintEqualTo(alertView_->bottomAnchor(), -20.0));
    activate(okButton_->centerXAnchor().constraintEqualTo(alertView_->centerXAnchor()));
    activate(okButton_->heightAnchor().constraintEqualToConstant(alertViewHeight_ / 15.0));
    activate(okButton_->widthAnchor().constraintEqualToConstant(alertViewWidth_ / 1.7));
    okButton_->title = "Intentar nuevamente";
    okButton_->titleColor = ui::Color::white();
    okButton_->titleFont = ui::Font::boldSystem(13.0);
    okButton_->backgroundColor = ui::Color::black();
    okButton_->layer.cornerRadius = 25.0;
    okButton_->addTarget(shared_from_this(), "okButtonPressed:", ui::ControlEvent::TouchUpInside);
}

void InePhotoAlertViewController::okButtonPressed() {
    // The dismissal lets go of the dialog and of its tie to the presenter: keep both.
    auto self = shared_from_this();
    const auto presenter = presentingViewController();
    dismiss(true);
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presenter);
    const auto top = navigation ? navigation->topViewController() : nullptr;
    auto* screen = dynamic_cast<FrontCaptureReset*>(top.get());
    if (!screen) {
        // Shown from somewhere else than over the scan screen: closing is all there is to do.
        platform::printError(
            "InePhotoAlertViewController: no ID-card scan screen on top of the presenting "
            "navigation controller; the dialog only closes");
        return;
    }
    platform::printLine("parentViewController: " + std::string(top->className()));
    screen->reintentarButton();
}

void InePhotoAlertViewController::closeButtonPressed() { dismiss(true); }

void registerCameraScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen(
        "InePhotoAlertViewController",
        [](const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment) {
            return std::make_shared<InePhotoAlertViewController>(coder, std::move(environment));
        });
}

}  // namespace tarvo::camera
