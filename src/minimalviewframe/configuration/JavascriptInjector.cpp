// The bridge's page calls and the two paths its operations answer by. The operations are in
// JavascriptInjector<family>.cpp beside this file, their table in JavascriptInjectorDispatch.cpp.
#include "minimalviewframe/configuration/JavascriptInjector.hpp"

#include <string_view>
#include <utility>

#include "bus/core/domain/MadeAnswer.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/PageCalls.hpp"

namespace tarvo::minimalviewframe {

namespace {

using foundation::Failure;
using foundation::json::jsEscaped;
using foundation::json::JsQuote;
using platform::json;
using platform::printError;
using platform::printLine;
using platform::shown;
using platform::token;

// One value between the single quotes of a page call.
std::string pageArgument(std::string_view value) { return jsEscaped(value, JsQuote::Single); }

// The reason of a failure call: {"message":"<message>"}, the word null in place of none.
std::string failureObject(const Failure& failure) {
    // The writer escapes the message for JSON. The caller escapes the finished text again for its
    // JavaScript literal, so evaluating that literal in the page gives back this JSON.
    std::string out;
    foundation::json::JsonWriter writer(out);
    writer.beginObject();
    writer.key("message");
    writer.string(failure.messageOrNull());
    writer.endObject();
    return out;
}

}  // namespace

// The value and error handler of one operation started on the bus, bound to the page's
// operation id and to the document that asked. They hold the injector weakly, and nothing
// thrown leaves them.
class JavascriptInjector::AnswerHandlers {
public:
    AnswerHandlers(std::weak_ptr<JavascriptInjector*> injector, std::string operationId,
                   viewframe::AskingDocument asked)
        : injector_(std::move(injector)), operationId_(std::move(operationId)), asked_(asked) {}

    // The topic answered. A success without a result is sent as the word null; the two MadeAnswer
    // values affect only how the result is logged, not what the page receives.
    void operator()(const bus::ResponseMessage& answer) const {
        deliver([&](JavascriptInjector& injector) {
            if (answer.isSuccess()) {
                injector.returnSuccess(asked_, operationId_, answer.result().value_or("null"),
                                       bus::MadeAnswer::resultMade(answer),
                                       bus::MadeAnswer::madeMembers(answer));
            } else {
                // An answer that is not a success is taken to carry an error, which is
                // dereferenced without a check.
                injector.returnFailure(asked_, operationId_, *answer.error());
            }
        });
    }

    // The stream itself failed. The page gets the same kind of failure call as for an answer
    // carrying an error.
    void operator()(const Failure& failure) const {
        deliver([&](JavascriptInjector& injector) {
            injector.returnFailure(asked_, operationId_, failure);
        });
    }

private:
    template <class Answer>
    void deliver(Answer answer) const {
        try {
            const auto injector = injector_.lock();
            if (!injector) {
                printLine("#### JavascriptInjector gone, answer of operation {} dropped",
                          operationId_);
                return;
            }
            // The first dereference reaches the stored pointer, the second the injector. The lock
            // keeps the pointer's holder alive, not the injector, which is why delivery and
            // destruction must share the main thread.
            answer(**injector);
        } catch (...) {
            // An exception while answering ends as an error line, so it does not travel back into
            // the stream that called the handler.
            printError("#### {}", Failure::fromCurrentException());
        }
    }

    std::weak_ptr<JavascriptInjector*> injector_;
    std::string operationId_;
    viewframe::AskingDocument asked_;
};

// self_ stores this object's address for the answer handlers, one reason the injector can be
// neither copied nor moved.
JavascriptInjector::JavascriptInjector(platform::WebView& webView,
                                       std::weak_ptr<platform::ui::ViewController> root,
                                       bool disableTopBar, Text path, Ports ports)
    : webView_(webView),
      root_(std::move(root)),
      disableTopBar_(disableTopBar),
      path_(std::move(path)),
      ports_(std::move(ports)),
      self_(std::make_shared<JavascriptInjector*>(this)) {
    // Only the navigator gets a default. The other ports may stay empty and are checked where they
    // are used, as mapOperation does.
    if (!ports_.navigator) ports_.navigator = std::make_shared<ViewControllerNavigator>();
}

JavascriptInjector::~JavascriptInjector() = default;

viewframe::AskingDocument JavascriptInjector::asking() const {
    // value_or evaluates its argument first, so the shown document is looked up even when asking_
    // is set.
    return asking_.value_or(viewframe::AskingDocument::shown(webView_));
}

// Replacing the handle rather than clearing it lets operations started afterwards still be
// answered. A delivery already running holds the old handle and finishes.
void JavascriptInjector::stopAnswering() {
    // The pending answers hold the old handle weakly and find it gone.
    self_ = std::make_shared<JavascriptInjector*>(this);
}

// --- page calls ---

bool JavascriptInjector::goBackMicroAppAction() {
    printLine("#### JavascriptInjector goBackMicroAppAction");
    viewframe::runPageCall(webView_, "goBackAction", "goBackAction()");
    return true;
}

void JavascriptInjector::appLoadFinish(const std::string& body) {
    // What the page reports and the host's start path are outside text: both hidden.
    printLine("appLoadFinish ejecutado {} -- {}", body, path_);
    // Only an absent path skips the redirect; an empty one is still sent. The path "home" gives
    // redirect({"key":"home"}), escaped for double quotes because it sits between them.
    if (!path_) return;
    // An object literal whose one property holds the path as a string.
    viewframe::runPageCall(webView_, "redirect",
                           "redirect({\"key\":\"" + jsEscaped(*path_, JsQuote::Double) + "\"})");
}

bool JavascriptInjector::executeReturnOperationSuccess(const std::string& operationId,
                                                       const std::string& result) {
    // The false marks the result as not written by the library, so its log line treats it as
    // outside JSON.
    returnSuccess(asking(), operationId, result, false);
    return true;
}

bool JavascriptInjector::executeReturnOperationSuccess(const std::string& operationId,
                                                       const std::string& result,
                                                       viewframe::AskingDocument asked) {
    returnSuccess(asked, operationId, result, false);
    return true;
}

void JavascriptInjector::returnSuccess(viewframe::AskingDocument asked,
                                       const std::string& operationId, const std::string& result,
                                       bool made, std::span<const std::string_view> madeMembers) {
    // The two branches differ only in the log line; the page call below is the same for both.
    if (made) {
        printLine("#### executeReturnOperationSuccess ****#### executeReturnOperationSuccess  {}",
                  shown(result));
    } else {
        printLine("#### executeReturnOperationSuccess ****#### executeReturnOperationSuccess  {}",
                  json(result, madeMembers));
    }
    // Operation "7" with the result "OK" evaluates executeReturnOperationSuccess('7','OK'). The
    // asking document goes along so that the answer can be withheld from another one.
    viewframe::runAnswer(webView_, asked, "executeReturnOperationSuccess",
                         "executeReturnOperationSuccess('" + pageArgument(operationId) + "','" +
                             pageArgument(result) + "')",
                         operationId);
}

void JavascriptInjector::executeReturnOperationSuccess(const std::string& operationId,
                                                       const Text& result) {
    // value_or yields a std::string, which selects the string overload, so this does not call
    // itself.
    executeReturnOperationSuccess(operationId, result.value_or("null"));
}

void JavascriptInjector::executeReturnOperationFailed(const std::string& operationId,
                                                      const Failure& failure) {
    returnFailure(asking(), operationId, failure);
}

void JavascriptInjector::returnFailure(viewframe::AskingDocument asked,
                                       const std::string& operationId, const Failure& failure) {
    printError("#### executeReturnOperationFailed ****");
    // Operation "7" failing with "x" evaluates
    // executeReturnOperationFailed('7','{"message":"x"}'); the object arrives as a string that the
    // page has to parse.
    viewframe::runAnswer(webView_, asked, "executeReturnOperationFailed",
                         "executeReturnOperationFailed('" + pageArgument(operationId) + "','" +
                             pageArgument(failureObject(failure)) + "');",
                         operationId);
}

bool JavascriptInjector::nativeToJs(const std::string& eventName, const std::string& payload) {
    // One empty argument is enough to stop the event, and both lines are printed whichever of the
    // two was empty.
    if (eventName.empty() || payload.empty()) {
        printLine("#### IOS :::: nativeToJs  eventName isNullOrEmpty");
        printLine("#### IOS :::: nativeToJs  payload isNullOrEmpty");
        return false;
    }
    printLine("#### IOS #### nativeToJs 2 eventName... {}", token(eventName));
    printLine("#### IOS #### nativeToJs 2 payload... {}", json(payload));
    // In evaluated script the leading "javascript:" parses as a statement label, so the call after
    // it runs normally.
    viewframe::runPageCall(
        webView_, "_onEvent_",
        "javascript:_onEvent_('" + pageArgument(eventName) + "', '" + pageArgument(payload) + "');",
        eventName);
    return true;
}

bool JavascriptInjector::nativeToJs(const std::string& text) {
    printLine("#### nativeToJs **** {}", json(text));
    viewframe::runPageCall(webView_, "nativeToJavascript",
                           "nativeToJavascript('" + pageArgument(text) + "')");
    return true;
}

// Despite its name this calls into the page, with the same script as the one-argument nativeToJs;
// only the log line and the missing return value differ.
void JavascriptInjector::jsToNative(const std::string& text) {
    printLine("#### jsToNative **** {}", json(text));
    viewframe::runPageCall(webView_, "nativeToJavascript",
                           "nativeToJavascript('" + pageArgument(text) + "')");
}

void JavascriptInjector::getpaymentServicesConfig(const std::string& operationId,
                                                  const Text& dataPayment) {
    getpaymentServicesConfig(operationId, dataPayment, viewframe::AskingDocument::shown(webView_));
}

void JavascriptInjector::getpaymentServicesConfig(const std::string& operationId,
                                                  const Text& dataPayment,
                                                  viewframe::AskingDocument asked) {
    // Set before anything answers, since the answer calls below take their document from asking().
    // Its destructor restores the previous document on every way out, so nested handling returns
    // to the outer request.
    const Asking asking(*this, asked);
    printLine("--- getpaymentServicesConfig IOS---");
    // The host's payment data is shown only by its length, here and in the answer's line.
    printLine("#### getpaymentServicesConfig IOS {}", dataPayment);
    // Absent and empty data are treated alike. The reason is itself JSON text, so it reaches the
    // page as a string inside "message", not as a nested object.
    if (!dataPayment || dataPayment->empty()) {
        executeReturnOperationFailed(operationId, Failure(R"({"msg":"404"})"));
        return;
    }
    // The data is written as a string even when it is JSON: {"a":1} becomes {"data":"{\"a\":1}"}.
    std::string data;
    foundation::json::JsonWriter writer(data);
    writer.beginObject();
    writer.key("data");
    writer.string(*dataPayment);
    writer.endObject();
    executeReturnOperationSuccess(operationId, data);
}

// --- the paths operations answer by ---

void JavascriptInjector::busOperation(Banner banner, const std::string& operationId,
                                      const std::function<MinimalFactory::Answer()>& publish) {
    if (!banner.words().empty()) printLine(banner);
    try {
        // The document is captured now, because the topic may answer after asking_ has been
        // restored. One object serves as both value and error handler, its overloads chosen by the
        // argument type.
        const AnswerHandlers handlers(self_, operationId, asking());
        publish().subscribe(handlers, handlers);
    } catch (...) {
        // Covers a throw from publish as well as from subscribe; later failures go through the
        // handlers instead.
        executeReturnOperationFailed(operationId, Failure::fromCurrentException());
    }
}

void JavascriptInjector::mapOperation(Banner banner, const std::string& operationId,
                                      const std::function<bool(MapDirections&)>& open) {
    printLine(banner);
    try {
        // Thrown inside the try, so a missing port reaches the page as an ordinary failure call.
        if (!ports_.mapDirections) throw Failure("No map directions on this screen");
        const bool opened = open(*ports_.mapDirections);
        // An app that could not be opened still gets the success call, with the status ERROR. The
        // explicit std::string is needed: a bare literal would convert equally well to std::string
        // and to Text, and the overload would be ambiguous.
        executeReturnOperationSuccess(
            operationId, std::string(opened ? R"({"status":"OK"})" : R"({"status":"ERROR"})"));
    } catch (...) {
        executeReturnOperationFailed(operationId, Failure::fromCurrentException());
    }
}

}  // namespace tarvo::minimalviewframe
