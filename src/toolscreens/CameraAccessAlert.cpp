/*
 * Builds the access alert and wires its "Permitir" button to the URL opener. The camera variant
 * only supplies the Spanish text.
 */
#include "toolscreens/CameraAccessAlert.hpp"

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

void presentAccessAlert(ui::ViewController& screen, std::string message) {
    auto alert = std::make_shared<ui::AlertController>("IMPORTANTE", std::move(message),
                                                       ui::AlertStyle::Alert,
                                                       screen.environmentPtr());
    // The empty handler adds no work of its own to the tap.
    alert->addAction({"Cancelar", ui::AlertActionStyle::Default, {}});
    // The environment, not the screen: the handler runs after the alert is gone and may outlive
    // the screen.
    alert->addAction({"Permitir", ui::AlertActionStyle::Cancel, [env = screen.environmentPtr()] {
                          // Opening can fail in two ways, by a returned outcome or by an
                          // exception. Both end as one error line, so nothing is thrown out of the
                          // button handler.
                          try {
                              const auto outcome = env->urlOpener->open(env->appSettingsUrl);
                              if (!outcome.opened) platform::printError("{}", outcome.failure);
                          } catch (...) {
                              platform::printError("{}",
                                                   foundation::Failure::fromCurrentException());
                          }
                      }});
    // The alert is complete before it is presented; both actions are already on it.
    screen.present(alert, true);
}

void presentCameraAccessAlert(ui::ViewController& screen) {
    presentAccessAlert(screen, "Se requiere acceso a la cámara para capturar fotos!");
}

}  // namespace tarvo::toolscreens
