#include "camera/InePhotoAlertViewController.hpp"

#include "camera/FrontCaptureReset.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;

InePhotoAlertViewController::InePhotoAlertViewController(
    const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment)
    : CardDialogController(coder, std::move(environment)) {}

toolscreens::CardDialogController::Style InePhotoAlertViewController::style() {
    const ui::Size root = view()->frame.size;
    return {// Short screens get a taller card, so the message and the button keep their room.
            .cardHeightDivisor = root.height < 666.0 ? 2.5 : 2.8,
            .titleOffset = -40.0,
            .title = "Lectura incorrecta",
            .titleFontSize = 24.0,
            .message = "Asegúrate de que los datos de tu INE puedan leerse de forma clara en las "
                       "fotografías.",
            .messageFontSize = 11.0,
            // Narrow screens give the message the card's width, so it still fits on two lines.
            .messageWidthDivisor = root.width < 375.0 ? 1.1 : 1.3,
            .button = "Intentar nuevamente",
            .buttonFontSize = 13.0,
            .buttonHeightDivisor = 15.0,
            .iconName = "errorAlertIcon"};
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
    platform::printLine("parentViewController: {}", platform::shown(top->className()));
    screen->reintentarButton();
}

void registerCameraScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen(
        "InePhotoAlertViewController",
        [](const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment) {
            return std::make_shared<InePhotoAlertViewController>(coder, std::move(environment));
        });
}

}  // namespace tarvo::camera
