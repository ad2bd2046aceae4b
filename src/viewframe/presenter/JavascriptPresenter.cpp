#include "viewframe/presenter/JavascriptPresenter.hpp"

#include "foundation/text/WhiteSpace.hpp"
#include "platform/Log.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"

namespace tarvo::viewframe {

using platform::printLine;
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
    printLine("#### JavascriptPresenter onEvent... " + Privacy::masked(eventName));
    printLine("#### JavascriptPresenter onEvent... " + Privacy::shown(payload));
    jsApi_.nativeToJs(eventName, payload);
    return true;
}

bool JavascriptPresenter::onResultSuccess(const std::string& text) {
    printLine("#### onResultSuccess... " + Privacy::shown(text));
    jsApi_.nativeToJs(text);
    return true;
}

bool JavascriptPresenter::onResultFail(const std::string& text) {
    printLine("#### onResultFail... " + Privacy::masked(text));
    jsApi_.nativeToJs(text);
    return true;
}

bool JavascriptPresenter::executeReturnOperationSuccess(const std::string& identifierFunction,
                                                        const std::string& result) {
    printLine("#### JavascriptPresenter executeReturnOperationSuccess... " +
              Privacy::masked(identifierFunction));
    printLine("#### JavascriptPresenter executeReturnOperationSuccess... " +
              Privacy::shown(result));
    jsApi_.executeReturnOperationSuccess(identifierFunction, result);
    return true;
}

}  // namespace tarvo::viewframe
