/*
 * Sits between the page's script bridge and the interactor. Inbound messages pass a blank check
 * and go on to jsInteractor_, which is given this presenter at construction. Results, events and
 * failures come back through the overrides, which log and then hand the text to jsApi_. An answer
 * to a particular call also carries the function's identifier and the document that asked.
 */
#include "viewframe/presenter/JavascriptPresenter.hpp"

#include "foundation/text/WhiteSpace.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"

namespace tarvo::viewframe {

using platform::printLine;
using platform::token;
using Privacy = BridgeLogPrivacy;

// jsInteractor_ receives *this while the presenter is still being built. It is declared last, so
// jsApi_ and page_ are already bound by then; moving it up in the class would break that.
JavascriptPresenter::JavascriptPresenter(BaseJsApiInterface& jsApi, const platform::WebView& page)
    : jsApi_(jsApi), page_(page), jsInteractor_(*this, page) {}

void JavascriptPresenter::jsToNative(const std::string& message, AskingDocument asked) {
    if (foundation::text::isBlank(message)) return;
    jsInteractor_.sendMessage(message, asked);
}

void JavascriptPresenter::appLoadFinish(const AppLoadFinishMsg& message) {
    jsInteractor_.appLoadFinish(message);
}

bool JavascriptPresenter::onEvent(const std::string& eventName, const std::string& payload) {
    // An event's payload is a peer's data, whatever its keys say: only its length and hash.
    printLine("#### JavascriptPresenter onEvent... {}", token(eventName));
    printLine("#### JavascriptPresenter onEvent... {}", payload);
    jsApi_.nativeToJs(eventName, payload);
    return true;
}

bool JavascriptPresenter::onResultSuccess(const std::string& text) {
    printLine("#### onResultSuccess... {}", Privacy::traffic(text));
    jsApi_.nativeToJs(text);
    return true;
}

bool JavascriptPresenter::onResultFail(const std::string& text) {
    printLine("#### onResultFail... {}", text);
    jsApi_.nativeToJs(text);
    return true;
}

bool JavascriptPresenter::executeReturnOperationSuccess(const std::string& identifierFunction,
                                                        const std::string& result) {
    // With no asker named, the document is taken from page_ at the time of the answer, not of the
    // question. A caller that knows who asked uses the three-argument overload.
    return executeReturnOperationSuccess(identifierFunction, result, AskingDocument::shown(page_));
}

bool JavascriptPresenter::executeReturnOperationSuccess(const std::string& identifierFunction,
                                                        const std::string& result,
                                                        AskingDocument asked) {
    printLine("#### JavascriptPresenter executeReturnOperationSuccess... {}",
              token(identifierFunction));
    printLine("#### JavascriptPresenter executeReturnOperationSuccess... {}",
              Privacy::traffic(result));
    jsApi_.executeReturnOperationSuccess(identifierFunction, result, asked);
    return true;
}

}  // namespace tarvo::viewframe
