#pragma once

#include <string>

#include "viewframe/adapter/AppLoadFinishMsg.hpp"
#include "viewframe/adapter/AskingDocument.hpp"

namespace tarvo::viewframe {

// Between a bridge's page side and its interactor: routes the handshake inwards and results,
// events and failures outwards. The operations that answer yes/no answer true.
class BaseJavaScriptPresenterInterface {
public:
    virtual ~BaseJavaScriptPresenterInterface() = default;

    virtual void appLoadFinish(const AppLoadFinishMsg& message) = 0;
    virtual bool onEvent(const std::string& eventName, const std::string& payload) = 0;
    virtual bool onResultSuccess(const std::string& text) = 0;
    virtual bool onResultFail(const std::string& text) = 0;
    virtual bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                               const std::string& result) = 0;
    // The result for the document `asked`, which made the call.
    virtual bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                               const std::string& result, AskingDocument asked) = 0;
};

}  // namespace tarvo::viewframe
