#pragma once

#include <string>

#include "viewframe/adapter/AppLoadFinishMsg.hpp"
#include "viewframe/adapter/BusFacade.hpp"
#include "viewframe/core/userstory/BaseJavaScriptPresenterInterface.hpp"
#include "viewframe/core/userstory/BaseOnFinishedListenerInterface.hpp"

namespace tarvo::viewframe {

// Reads the page's envelopes and drives the bus gateway, whose listener it is. Every
// operation that answers yes/no answers true.
class JsInteractor final : public BaseOnFinishedListenerInterface {
public:
    // `presenter` and `page`, the web view the answers go to, must outlive the interactor.
    JsInteractor(BaseJavaScriptPresenterInterface& presenter, const platform::WebView& page);

    BaseJavaScriptPresenterInterface& getPresenter() const { return presenter_; }

    // Subscribes to the frame's events, then performs the handshake.
    void appLoadFinish(const AppLoadFinishMsg& message);
    // Publishes the call a page's envelope names, made by the document `asked`, which its
    // answers are for. An envelope the strict reader refuses is printed ("#### " and the
    // failure's message) and goes no further.
    bool sendMessage(const std::string& text, AskingDocument asked);

    bool onResultFail(const std::string& text) override;
    bool onResultSuccess(const std::string& text) override;
    // For the document the page shows now.
    bool onResultSuccess(const std::string& identifierFunction, const std::string& result) override;
    bool onResultSuccess(const std::string& identifierFunction, const std::string& result,
                         AskingDocument asked) override;
    bool onEventSuccess(const std::string& eventName, const std::string& payload) override;

private:
    BaseJavaScriptPresenterInterface& presenter_;
    const platform::WebView& page_;
    BusFacade bus_;
};

}  // namespace tarvo::viewframe
