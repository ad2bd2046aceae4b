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

    // A message the document `asked` posted: an empty or blank one is dropped without a line;
    // any other goes to the interactor.
    void jsToNative(const std::string& message, AskingDocument asked);

    void appLoadFinish(const AppLoadFinishMsg& message) override;
    bool onEvent(const std::string& eventName, const std::string& payload) override;
    bool onResultSuccess(const std::string& text) override;
    bool onResultFail(const std::string& text) override;
    // For the document the page shows now.
    bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                       const std::string& result) override;
    bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                       const std::string& result, AskingDocument asked) override;

private:
    BaseJsApiInterface& jsApi_;
    const platform::WebView& page_;
    JsInteractor jsInteractor_;
};

}  // namespace tarvo::viewframe
