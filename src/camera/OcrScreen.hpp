#pragma once

#include <string>

namespace tarvo::camera {

// What the OCR request and its answer handling need of the ID-card scan screen. The screen
// implements it; every call comes on the main thread.
class OcrScreen {
  public:
    virtual ~OcrScreen() = default;

    // The base64 PNG of the card's front side: what is sent.
    virtual std::string imageFront() const = 0;
    // The signed-in user's name, written as the profile's "username".
    virtual std::string tarvoId() const = 0;
    // "Continuar" and "Intentar nuevamente" of the confirmation panel, user interaction and
    // enabled together.
    virtual void setConfirmationButtonsEnabled(bool enabled) = 0;
    // Dismisses the waiting dialog.
    virtual void endLoader() = 0;
    // The bold error line of the confirmation panel.
    virtual void setErrorInfo(const std::string& text) = 0;
    // Presents the unreadable-photo dialog.
    virtual void showAlertView() = 0;
    // The host controller that opened the screen, as its description, for the closing line.
    virtual std::string parentControllerDescription() const = 0;
};

}  // namespace tarvo::camera
