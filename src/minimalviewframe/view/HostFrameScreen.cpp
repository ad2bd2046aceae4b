#include "minimalviewframe/view/HostFrameScreen.hpp"

#include <utility>

#include "platform/WebView.hpp"
#include "platform/ui/Coder.hpp"

namespace tarvo::minimalviewframe {

HostFrameScreen::HostFrameScreen(std::shared_ptr<const platform::ui::ScreenEnvironment> environment,
                                 FrameScreenHandlers handlers)
    : ViewController(*platform::ui::Coder::empty(), std::move(environment)),
      handlers_(std::move(handlers)) {
    // The bar's buttons log what an action throws, so the host's handlers need no guard here.
    registerAction("minimalGoBackAction:", [this](platform::ui::View&) {
        if (handlers_.onGoBack) handlers_.onGoBack();
    });
    registerAction("minimalCloseAction:", [this](platform::ui::View&) {
        if (handlers_.onClose) handlers_.onClose();
    });
}

// The web view logs what a message handler throws.
void HostFrameScreen::didReceiveScriptMessage(const platform::ScriptMessage& message) {
    if (handlers_.onScriptMessage) handlers_.onScriptMessage(message.name, message.body.text());
}

}  // namespace tarvo::minimalviewframe
