#pragma once

#include <string>

#include "viewframe/adapter/AskingDocument.hpp"

namespace tarvo::viewframe {

// The page side of a frame's bridge: what reaches the page and what the page reports. The
// operations that answer yes/no answer true.
class BaseJsApiInterface {
public:
    virtual ~BaseJsApiInterface() = default;

    // The page reported that it has loaded, with its app id.
    virtual void appLoadFinish(const std::string& idApp) = 0;
    // The result of the page call `identifierFunction`, for the document the page shows now:
    // for a caller with no page message behind it (a host). A page's call may be answered after
    // its page moved on, so the bridges answer through the form below.
    virtual bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                               const std::string& result) = 0;
    // The same, for the document that made the call, which the answer reaches and no other.
    virtual bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                               const std::string& result, AskingDocument asked) = 0;
    // A message the page posted, taken as from the document the page shows now: this form is
    // for a caller with no page message behind it; the classic frame's screen hands a page's
    // message to its injector with the document that posted it.
    virtual void jsToNative(const std::string& message) = 0;
    // A text for the page without callback id.
    virtual bool nativeToJs(const std::string& text) = 0;
    // An event for the page.
    virtual bool nativeToJs(const std::string& eventName, const std::string& payload) = 0;
    // The frame's go-back button, performed in the page.
    virtual bool goBackMicroAppAction() = 0;
};

}  // namespace tarvo::viewframe
