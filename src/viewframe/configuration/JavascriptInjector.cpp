/*
 * Turns page messages into presenter calls, and answers, events and the go-back button into
 * scripts for the web view. A request goes in through jsToNative with its document and its answer
 * comes back through executeReturnOperationSuccess, which passes that document on to runAnswer.
 * The load report both starts the handshake and switches the go-back script.
 */
#include "viewframe/configuration/JavascriptInjector.hpp"

#include <utility>

#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/AppLoadFinishMsg.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"
#include "viewframe/adapter/PageCalls.hpp"
#include "viewframe/presenter/JavascriptPresenter.hpp"

namespace tarvo::viewframe {

namespace {

using foundation::Failure;
using platform::json;
using platform::printLine;
using platform::token;
using Privacy = BridgeLogPrivacy;

// One value between the single quotes of a page call.
std::string pageArgument(const std::string& value) {
    // The quote style must match the single quotes the callers write around the value: unescaped,
    // the apostrophe in it's would end the literal.
    return foundation::json::jsEscaped(value, foundation::json::JsQuote::Single);
}

}  // namespace

// The presenter is made in the body, after the members are initialised, because it receives this
// object and the view while it is being built.
JavascriptInjector::JavascriptInjector(platform::WebView& webView, std::string type)
    : webView_(webView), type_(std::move(type)) {
    printLine("#### JavascriptInjector init begins...");
    presenter_ = std::make_unique<JavascriptPresenter>(*this, webView_);
}

// Defined here, where JavascriptPresenter is complete; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
JavascriptInjector::~JavascriptInjector() = default;

void JavascriptInjector::guarded(const std::function<void()>& step) {
    try {
        // The step runs before guarded returns, so the callers' lambdas may capture their
        // arguments by reference.
        step();
    } catch (...) {
        platform::printError("#### {}", Failure::fromCurrentException());
    }
}

void JavascriptInjector::jsToNative(const std::string& message) {
    jsToNative(message, AskingDocument::shown(webView_));
}

void JavascriptInjector::jsToNative(const std::string& message, AskingDocument asked) {
    guarded([&] { presenter_->jsToNative(message, asked); });
}

void JavascriptInjector::appLoadFinish(const std::string& idApp) {
    guarded([&] {
        printLine("#### JavascriptInjector appLoadFinish {}", token(idApp));
        // Set before the ids are checked, so a page whose handshake is refused below still gets
        // goBackAction(). Nothing in this class clears it again.
        sdkJsLoaded_ = true;
        AppLoadFinishMsg message;
        // With either id empty the presenter is not called and no handshake starts; the page gets
        // the error text instead. The return leaves only the lambda.
        if (idApp.empty() || type_.empty()) {
            nativeToJs("an error has occurred idApp/idOpen");
            return;
        }
        message.setIdApp(idApp);
        message.setIdOpen(type_);
        printLine("#### JavascriptInjector appLoadFinish {}",
                  foundation::record::textForm(message));
        presenter_->appLoadFinish(message);
    });
}

bool JavascriptInjector::executeReturnOperationSuccess(const std::string& identifierFunction,
                                                       const std::string& result) {
    return executeReturnOperationSuccess(identifierFunction, result,
                                         AskingDocument::shown(webView_));
}

bool JavascriptInjector::executeReturnOperationSuccess(const std::string& identifierFunction,
                                                       const std::string& result,
                                                       AskingDocument asked) {
    printLine("#### JavascriptInjector executeReturnOperationSuccess identifierFunction... {}",
              token(identifierFunction));
    printLine("#### JavascriptInjector executeReturnOperationSuccess result... {}",
              Privacy::traffic(result));
    // The id is used twice: escaped inside the script, and as it stands for runAnswer's log lines.
    runAnswer(webView_, asked, "executeReturnOperationSuccess",
              "executeReturnOperationSuccess('" + pageArgument(identifierFunction) + "', '" +
                  pageArgument(result) + "')",
              identifierFunction);
    // True means the script was handed to the view, not that the page ran it; failures surface
    // later, in the completion.
    return true;
}

bool JavascriptInjector::nativeToJs(const std::string& text) {
    runPageCall(webView_, "nativeToJavascript", "nativeToJavascript('" + pageArgument(text) + "')");
    return true;
}

bool JavascriptInjector::nativeToJs(const std::string& eventName, const std::string& payload) {
    printLine("#### IOS #### nativeToJs 2 eventName... {}", token(eventName));
    printLine("#### IOS #### nativeToJs 2 payload... {}", payload);
    // An event "paid" with payload "1" becomes _onEvent_('paid', '1'); the name is also the
    // subject of any error line.
    runPageCall(webView_, "_onEvent_",
                "_onEvent_('" + pageArgument(eventName) + "', '" + pageArgument(payload) + "')",
                eventName);
    return true;
}

bool JavascriptInjector::goBackMicroAppAction() {
    guarded([&] {
        printLine("#### JavascriptInjector goBackMicroAppAction");
        if (sdkJsLoaded_) {
            runPageCall(webView_, "goBackAction", "goBackAction()");
        } else {
            // Until the page has reported its load, goBackAction may not exist there, so the
            // browser history is stepped back directly.
            webView_.evaluateJavaScript("window.history.go(-1);");
        }
    });
    return true;
}

}  // namespace tarvo::viewframe
