#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WebView.hpp"
#include "viewframe/core/userstory/BaseBusInterface.hpp"

namespace tarvo::viewframe {

// A classic frame's only contact with the calling thread's bus: it publishes the page's calls
// and hands each answer with a result to a listener, passes on the events addressed to its
// frame instance, and performs the load handshake with the catalogue.
//
// It keeps one "MICROAPP_EVENTS" subscription: a new handshake replaces it, so each event
// reaches the page once, and destruction removes it, so no page gets events after its frame
// is gone. Answers and events that come after destruction are dropped; an answer is for the
// document that asked (`AskingDocument`, kept with the request and handed to the listener with
// the answer), and the page does not run it once that document has gone, while events go to
// whatever document shows. Nothing thrown inside the gateway leaves it:
// failures are printed. Main thread only.
class BusFacade final : public BaseBusInterface {
public:
    static constexpr std::string_view TOPIC = "MICROAPP_EVENTS";

    // `interactor` receives events and event failures; `page` is the web view whose page makes
    // the calls. Both must outlive the gateway.
    BusFacade(BaseOnFinishedListenerInterface& interactor, const platform::WebView& page);
    ~BusFacade() override;
    BusFacade(const BusFacade&) = delete;
    BusFacade& operator=(const BusFacade&) = delete;

    void listening(const AppLoadFinishMsg& message) override;
    // A call of the document the page shows now: for a caller with no page message behind it.
    // A page's call is published with the document that posted it (below), since the page may
    // have moved on before it is handled or answered.
    foundation::rx::Observable<std::string> publish(BaseOnFinishedListenerInterface& listener,
                                                    const MessageBridgeInterface& message) override;
    // A call the document `asked` made: its answers go to `listener` with that document.
    foundation::rx::Observable<std::string> publish(BaseOnFinishedListenerInterface& listener,
                                                    const MessageBridgeInterface& message,
                                                    AskingDocument asked);
    foundation::rx::Observable<std::string> firstPublish(const AppLoadFinishMsg& message) override;

private:
    BaseOnFinishedListenerInterface& interactor_;
    const platform::WebView& page_;
    // Expires with the gateway; what the bus keeps holds it weakly.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::optional<std::string> subscriptionId_;
};

}  // namespace tarvo::viewframe
