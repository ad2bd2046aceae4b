#include "viewframe/presenter/JavascriptPresenter.hpp"

#include "foundation/text/WhiteSpace.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"

namespace tarvo::viewframe {

using platform::printText;
using Privacy = BridgeLogPrivacy;

JavascriptPresenter::JavascriptPresenter(BaseJsApiInterface& jsApi)
    : jsApi_(jsApi), jsInteractor_(*this) {}

void JavascriptPresenter::jsToNative(const std::string& message) {
    if (foundation::text::isBlank(message)) return;
    jsInteractor_.sendMessage(message);
}

void JavascriptPresenter::appLoadFinish(const AppLoadFinishMsg& message) {
    jsInteractor_.appLoadFinish(message);
}

bool JavascriptPresenter::onEvent(const std::string& eventName, const std::string& payload) {
    printText("#### JavascriptPresenter onEvent... " + Privacy::masked(eventName));
    printText("#### JavascriptPresenter onEvent... " + Privacy::shown(payload));
    jsApi_.nativeToJs(eventName, payload);
    return true;
}

bool JavascriptPresenter::onResultSuccess(const std::string& text) {
    printText("#### onResultSuccess... " + Privacy::shown(text));
    jsApi_.nativeToJs(text);
    return true;
}

bool JavascriptPresenter::onResultFail(const std::string& text) {
    printText("#### onResultFail... " + Privacy::masked(text));
    jsApi_.nativeToJs(text);
    return true;
}

bool JavascriptPresenter::executeReturnOperationSuccess(const std::string& identifierFunction,
                                                        const std::string& result) {
    printText("#### JavascriptPresenter executeReturnOperationSuccess... " +
              Privacy::masked(identifierFunction));
    printText("#### JavascriptPresenter executeReturnOperationSuccess... " +
              Privacy::shown(result));
    jsApi_.executeReturnOperationSuccess(identifierFunction, result);
    return true;
}

}  // namespace tarvo::viewframe
