#pragma once

#include "platform/WebView.hpp"

namespace tarvo::viewframe {

// Receives the messages a frame's page posts under the names it was registered for.
class ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceiveScriptMessage(const platform::ScriptMessage& message) = 0;
};

}  // namespace tarvo::viewframe
