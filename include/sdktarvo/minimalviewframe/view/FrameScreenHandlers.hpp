#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <string>

namespace tarvo::minimalviewframe {

// What a screen of the host's own (facade::makeFrameScreen) hands to its host: the messages of
// the page of the minimal frame it carries, and the actions of that frame's bar. Each runs on
// the main thread; one left empty ignores what it would hear; what one throws is an error line
// on the log and goes no further.
struct FrameScreenHandlers {
    // A message the page posted to one of the names the frame registers for it
    // ("_tarvoBridge_", "appLoadFinish", "getpaymentServicesConfig", "minimal",
    // "switchGoBackButton"), with its body as text (a text as it is; a number, true, false,
    // null, or an object or array as its JSON text). Only messages of the page's main frame,
    // while it shows the origin the frame opened, arrive.
    std::function<void(const std::string& name, const std::string& body)> onScriptMessage;
    // The bar's back arrow was tapped (the action "minimalGoBackAction:").
    std::function<void()> onGoBack;
    // The bar's close cross was tapped (the action "minimalCloseAction:"). The screen stays
    // where it is: closing it is the host's (HostWindow::closeTopScreen on Linux).
    std::function<void()> onClose;
};

}  // namespace tarvo::minimalviewframe
