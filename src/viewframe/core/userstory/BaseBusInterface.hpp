#pragma once

#include <string>

#include "foundation/rx/Observable.hpp"
#include "viewframe/adapter/AppLoadFinishMsg.hpp"
#include "viewframe/core/boundary/enter/MessageBridgeInterface.hpp"
#include "viewframe/core/userstory/BaseOnFinishedListenerInterface.hpp"

namespace tarvo::viewframe {

// A frame's contact with the bus: page calls, the frame's events and the load handshake.
// The streams answered are hot and replay nothing: an observer sees only what comes after it
// subscribed.
class BaseBusInterface {
public:
    virtual ~BaseBusInterface() = default;

    // Starts passing on the events addressed to `message.idOpen`.
    virtual void listening(const AppLoadFinishMsg& message) = 0;
    // Publishes a page's call; each answer with a result goes to `listener` and on the stream.
    virtual foundation::rx::Observable<std::string> publish(
        BaseOnFinishedListenerInterface& listener, const MessageBridgeInterface& message) = 0;
    // Tells the catalogue which instance shows which micro-app.
    virtual foundation::rx::Observable<std::string> firstPublish(
        const AppLoadFinishMsg& message) = 0;
};

}  // namespace tarvo::viewframe
