#pragma once

#include <string>

#include "viewframe/core/userstory/BaseJavaScriptPresenterInterface.hpp"
#include "viewframe/core/userstory/BaseJsApiInterface.hpp"
#include "viewframe/interactor/JsInteractor.hpp"

namespace tarvo::viewframe {

// Filters the page's messages on their way in and routes results, events and failures out to
// the page side. Every operation that answers yes/no answers true.
class JavascriptPresenter final : public BaseJavaScriptPresenterInterface {
public:
    // `jsApi` and `page`, the web view the answers go to, must outlive the presenter.
    JavascriptPresenter(BaseJsApiInterface& jsApi, const platform::WebView& page);

    // An empty or blank message is dropped without a line; any other goes to the interactor.
    void jsToNative(const std::string& message);

    void appLoadFinish(const AppLoadFinishMsg& message) override;
    bool onEvent(const std::string& eventName, const std::string& payload) override;
    bool onResultSuccess(const std::string& text) override;
    bool onResultFail(const std::string& text) override;
    bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                       const std::string& result) override;

private:
    BaseJsApiInterface& jsApi_;
    JsInteractor jsInteractor_;
};

}  // namespace tarvo::viewframe
