#pragma once

#include <string>

#include "platform/ui/ViewController.hpp"

namespace tarvo::toolscreens {

// An "IMPORTANTE" alert that asks for access with `message`, presented modally and animated
// from `screen`: "Cancelar" only closes it, "Permitir" opens the application's settings page
// (`ScreenEnvironment::appSettingsUrl`) through the URL opener; a failed open is an error line.
// Main thread.
void presentAccessAlert(platform::ui::ViewController& screen, std::string message);

// The access alert for the camera.
void presentCameraAccessAlert(platform::ui::ViewController& screen);

}  // namespace tarvo::toolscreens
