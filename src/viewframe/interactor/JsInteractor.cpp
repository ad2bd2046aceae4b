/*
 * Carries traffic between a page and the bus: the handshake and the page's envelopes go in to
 * bus_, and what bus_ reports comes back through the listener methods and goes out to presenter_.
 * A page call keeps its document, `asked`, from sendMessage through to the three-argument
 * onResultSuccess, so a late answer still names the document that made the call. The presenter's
 * own answers are dropped.
 */
#include "viewframe/interactor/JsInteractor.hpp"

#include <optional>

#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"
#include "viewframe/adapter/MessageBridge.hpp"

namespace tarvo::viewframe {

using foundation::Failure;
using platform::json;
using platform::printLine;
using platform::token;
using Privacy = BridgeLogPrivacy;

// bus_ is declared last, so presenter_ and page_ are already bound when it is handed *this.
JsInteractor::JsInteractor(BaseJavaScriptPresenterInterface& presenter,
                           const platform::WebView& page)
    : presenter_(presenter), page_(page), bus_(*this, page) {}

void JsInteractor::appLoadFinish(const AppLoadFinishMsg& message) {
    printLine("#### JsInteractor appLoadFinish");
    // Subscribing comes first so that an event set off by the handshake finds a listener.
    bus_.listening(message);
    bus_.firstPublish(message);
}

bool JsInteractor::sendMessage(const std::string& text, AskingDocument asked) {
    std::optional<MessageBridge> envelope;
    std::optional<Failure> refusal;
    try {
        envelope = foundation::record::read<MessageBridge>(text, foundation::record::Mode::Strict);
    } catch (...) {
        // Held instead of printed here, so that the failure's line follows the three lines about
        // the message.
        refusal = Failure::fromCurrentException();
    }
    // An envelope's parameters are a text member, which the line hides whole whatever the topic.
    printLine("#### Colocando mensaje en el bus...");
    printLine("#### {}", json(text));
    printLine("#### Colocando mensaje en el bus ends...");
    // A refusal also answers true, so the caller cannot tell it from a published call.
    if (!envelope) {
        platform::printError("#### {}", *refusal);
        return true;
    }
    bus_.publish(*this, *envelope, asked);
    return true;
}

bool JsInteractor::onResultFail(const std::string& text) {
    printLine("#### JsInteractor onResultFail");
    presenter_.onResultFail(text);
    return true;
}

bool JsInteractor::onResultSuccess(const std::string& text) {
    printLine("#### JsInteractor onResultSuccess {}", Privacy::traffic(text));
    presenter_.onResultSuccess(text);
    return true;
}

bool JsInteractor::onResultSuccess(const std::string& identifierFunction,
                                   const std::string& result) {
    // The document is picked when the result arrives, not when the call was made.
    return onResultSuccess(identifierFunction, result, AskingDocument::shown(page_));
}

bool JsInteractor::onResultSuccess(const std::string& identifierFunction, const std::string& result,
                                   AskingDocument asked) {
    printLine("#### JsInteractor onResultSuccess {} #### {}", token(identifierFunction),
              Privacy::traffic(result));
    presenter_.executeReturnOperationSuccess(identifierFunction, result, asked);
    return true;
}

bool JsInteractor::onEventSuccess(const std::string& eventName, const std::string& payload) {
    presenter_.onEvent(eventName, payload);
    return true;
}

}  // namespace tarvo::viewframe
