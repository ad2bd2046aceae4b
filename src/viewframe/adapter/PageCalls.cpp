#include "viewframe/adapter/PageCalls.hpp"

#include <functional>
#include <utility>

#include "platform/LogLine.hpp"

namespace tarvo::viewframe {

namespace {

// The completion of a page call: a failure in the page is one error line, and `notRun`, when
// given, handles a script the page did not run because its document had gone.
platform::WebView::Completion pageCallOutcome(std::string_view function,
                                              std::optional<std::string> subject,
                                              std::function<void()> notRun = {}) {
    return [function = std::string(function), subject = std::move(subject),
            notRun = std::move(notRun)](const std::optional<platform::JsValue>&,
                                        const std::optional<foundation::Failure>& error) {
        if (!error || *error == platform::WebView::notShowingThePage()) return;
        if (notRun && *error == platform::WebView::notInTheDocument()) {
            notRun();
        } else if (*error == platform::WebView::noDocumentGuard()) {
            // No failure of the page's function: the view's own scripts are missing there.
            platform::printError(
                "Bridge: the page's {} for {} was not run: the document shown has no guard, the "
                "web view's scripts did not run in it",
                platform::shown(function), platform::token(subject.value_or("")));
        } else if (subject) {
            platform::printError("Bridge: the page's {} for {} failed: {}",
                                 platform::shown(function), platform::token(*subject), *error);
        } else {
            platform::printError("Bridge: the page's {} failed: {}", platform::shown(function),
                                 *error);
        }
    };
}

}  // namespace

void runPageCall(platform::WebView& view, std::string_view function, std::string script,
                 std::optional<std::string> subject) {
    view.evaluateJavaScript(std::move(script), pageCallOutcome(function, std::move(subject)));
}

void runAnswer(platform::WebView& view, AskingDocument asked, std::string_view function,
               std::string script, const std::string& id) {
    // The view outlives every completion it gives.
    auto dropped = [&view, asked = asked.number(), id] {
        platform::printLine(
            "Bridge: dropped the answer to request {} of document {}: the page now shows "
            "document {}",
            platform::token(id), asked, view.document());
    };
    view.evaluateJavaScriptIn(asked.number(), std::move(script),
                              pageCallOutcome(function, id, dropped));
}

}  // namespace tarvo::viewframe
