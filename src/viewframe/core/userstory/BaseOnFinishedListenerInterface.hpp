#pragma once

#include <string>

#include "viewframe/adapter/AskingDocument.hpp"

namespace tarvo::viewframe {

// Receives what the bus gateway gets for a frame: results of page calls, events for the page
// and failures of the event handler. Each answers true when handled.
class BaseOnFinishedListenerInterface {
public:
    virtual ~BaseOnFinishedListenerInterface() = default;

    // A failure text for the page.
    virtual bool onResultFail(const std::string& text) = 0;
    // A result without callback id.
    virtual bool onResultSuccess(const std::string& text) = 0;
    // The result of the page call whose callback id is `identifierFunction`, for the document
    // the page shows now: for a caller with no request of a page behind it. The bus gateway
    // answers a page's call through the form below, which names the document that asked.
    virtual bool onResultSuccess(const std::string& identifierFunction,
                                 const std::string& result) = 0;
    // The same, with the document that made the call: what the bus gateway calls.
    virtual bool onResultSuccess(const std::string& identifierFunction, const std::string& result,
                                 AskingDocument asked) = 0;
    // An event for the page.
    virtual bool onEventSuccess(const std::string& eventName, const std::string& payload) = 0;
};

}  // namespace tarvo::viewframe
