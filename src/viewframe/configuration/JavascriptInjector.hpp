#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/WebView.hpp"
#include "viewframe/core/userstory/BaseJsApiInterface.hpp"

namespace tarvo::viewframe {

class JavascriptPresenter;

// The classic bridge's page side, and the only place where it evaluates JavaScript. It builds
// the chain presenter, interactor and bus gateway, and is called for the page's messages
// ("_tarvoBridge_", "appLoadFinish") and the frame's go-back button.
//
// A page defines executeReturnOperationSuccess(id, result), _onEvent_(name, payload),
// nativeToJavascript(text) and goBackAction(). Every value reaches those calls as an escaped
// string literal, so no result, event or id can end its literal or run as code. What a page
// function returns is not read; a call that fails in the page is an error line
// (`runPageCall`). A request travels with the document that made it (`AskingDocument`), and its
// answer reaches that document only.
//
// Nothing thrown below an entry point leaves it: it is printed ("#### " and the message).
// Destroying the injector ends the chain and its bus subscription. Main thread only.
class JavascriptInjector final : public BaseJsApiInterface {
public:
    // `webView` must outlive the injector. `type` is the frame's instance id: the id reported
    // in the handshake and the one that events must carry to reach the page.
    JavascriptInjector(platform::WebView& webView, std::string type);
    ~JavascriptInjector() override;
    JavascriptInjector(const JavascriptInjector&) = delete;
    JavascriptInjector& operator=(const JavascriptInjector&) = delete;

    // The frame's instance id.
    const std::string& type() const { return type_; }

    void appLoadFinish(const std::string& idApp) override;
    // For the document the page shows now.
    bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                       const std::string& result) override;
    bool executeReturnOperationSuccess(const std::string& identifierFunction,
                                       const std::string& result, AskingDocument asked) override;
    // A message of the document the page shows now.
    void jsToNative(const std::string& message) override;
    // The page's message as its handler got it: `asked` is the document that posted it.
    void jsToNative(const std::string& message, AskingDocument asked);
    bool nativeToJs(const std::string& text) override;
    bool nativeToJs(const std::string& eventName, const std::string& payload) override;
    bool goBackMicroAppAction() override;

private:
    void guarded(const std::function<void()>& step);

    platform::WebView& webView_;
    std::string type_;
    // Whether the page has ever reported that it has loaded; chooses the go-back script.
    bool sdkJsLoaded_ = false;
    std::unique_ptr<JavascriptPresenter> presenter_;
};

}  // namespace tarvo::viewframe
