/*
 * Supplies the texts and measures of a card dialog that reports a lost connection, the handling of
 * its button, and free functions that present it, watch the network path and register two screen
 * classes. The pieces meet in the screen that uses them: it passes watchForNoInternet a callback
 * that leads to presentNoInternetDialog. That screen holds both the monitor and the dialog, so one
 * dialog can serve many path updates.
 */
#include "toolscreens/AlertViewController.hpp"

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/BlackTopbarTarvo.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

AlertViewController::AlertViewController(const ui::Coder& coder,
                                         std::shared_ptr<const ui::ScreenEnvironment> environment)
    : CardDialogController(coder, std::move(environment)) {}

CardDialogController::Style AlertViewController::style() {
    return {.cardHeightDivisor = 3.0,
            .titleOffset = -20.0,
            .title = "Internet no disponible",
            .titleFontSize = 26.0,
            .message = "No se detectó conexión a una red de Internet",
            .messageFontSize = 11.5,
            .messageWidthDivisor = 1.1,
            .button = "Entendido",
            .buttonFontSize = 20.0,
            .buttonHeightDivisor = 13.0,
            .iconName = "infoAlertIcon"};
}

void AlertViewController::okButtonPressed() {
    // The dismissal may let go of the last hold on the dialog.
    const auto self = shared_from_this();
    // Whatever the dismissal or the opener throws is logged and goes no further. The two steps
    // share one try, so a dismissal that throws also skips the settings page.
    try {
        dismiss(true);
        const auto& opener = environment().urlOpener;
        if (opener->canOpen(kWifiSettingsUrl)) {
            // Passing canOpen does not guarantee success: open reports its own outcome, and a
            // refusal is only logged, with the dialog already dismissed.
            const auto outcome = opener->open(kWifiSettingsUrl);
            if (!outcome.opened) platform::printError("{}", outcome.failure);
        }
    } catch (...) {
        platform::printError("AlertViewController: {}",
                             foundation::Failure::fromCurrentException());
    }
}

void presentNoInternetDialog(ui::ViewController& presenter,
                             const std::shared_ptr<ui::ViewController>& dialog) {
    // Path updates can repeat while the device stays offline, so the same dialog may be requested
    // again while it still has a presenter.
    if (dialog->presentingViewController()) {
        platform::printLine("The no-internet dialog is already shown");
        return;
    }
    dialog->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
    dialog->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    presenter.present(dialog, true);
}

std::unique_ptr<platform::PathMonitor> watchForNoInternet(const ui::ScreenEnvironment& environment,
                                                         std::function<void()> noInternet) {
    auto monitor = environment.makePathMonitor();
    // The handler owns noInternet and everything it captures. A caller that stores the returned
    // monitor in a screen should capture that screen weakly, or the two keep each other alive.
    monitor->start([noInternet = std::move(noInternet)](const platform::NetworkPath& path) {
        viewframe::guarded([&] {
            // The system's account of the path names the network (a Wi-Fi's name).
            if (path.description.empty())
                platform::printLine("Actualizado1!!!--");
            else
                platform::printLine("Actualizado1!!!{}", path.description);
            platform::printLine("cell:{}--Wifi:{}", path.usesCellular, path.usesWifi);
            // Wired counts too: on a desktop it is the usual connection, and the phone's rule
            // (Wi-Fi or cellular only) would call every cabled machine offline. The line
            // above keeps its two flags.
            if (!path.usesCellular && !path.usesWifi && !path.usesWired) noInternet();
        });
    });
    return monitor;
}

void registerToolScreens(ui::ScreenRegistry& registry) {
    // BlackTopbarTarvo's constructor asks for its dialog under this same string, so a rename has
    // to be made in both places.
    registry.registerScreen(
        "AlertViewController",
        [](const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment) {
            return std::make_shared<AlertViewController>(coder, std::move(environment));
        });
    registry.registerScreen(
        "BlackTopbarTarvo",
        [](const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment) {
            return std::make_shared<BlackTopbarTarvo>(coder, std::move(environment));
        });
}

}  // namespace tarvo::toolscreens
