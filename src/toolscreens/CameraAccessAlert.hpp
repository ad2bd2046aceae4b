#pragma once

#include "platform/ui/ViewController.hpp"

namespace tarvo::toolscreens {

// The "IMPORTANTE" alert that asks for camera access, presented modally and animated from
// `screen`: "Cancelar" only closes it, "Permitir" opens the application's settings page
// (`ScreenEnvironment::appSettingsUrl`) through the URL opener; a failed open is an error line.
// Main thread.
void presentCameraAccessAlert(platform::ui::ViewController& screen);

}  // namespace tarvo::toolscreens
