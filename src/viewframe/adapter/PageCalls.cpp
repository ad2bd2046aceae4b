#include "viewframe/adapter/PageCalls.hpp"

#include <utility>

#include "platform/LogLine.hpp"

namespace tarvo::viewframe {

bool AskingDocument::stillShown(const platform::WebView& view, std::string_view id) const {
    const auto shownNow = view.document();
    if (shownNow == document_) return true;
    platform::printLine(
        "Bridge: dropped the answer to request {} of document {}: the page now shows document {}",
        platform::token(id), document_, shownNow);
    return false;
}

void runPageCall(platform::WebView& view, std::string_view function, std::string script,
                 std::optional<std::string> subject) {
    view.evaluateJavaScript(
        std::move(script), [function = std::string(function), subject = std::move(subject)](
                               const std::optional<platform::JsValue>&,
                               const std::optional<foundation::Failure>& error) {
            if (!error || *error == platform::WebView::notShowingThePage()) return;
            if (subject) {
                platform::printError("Bridge: the page's {} for {} failed: {}",
                                     platform::shown(function), platform::token(*subject), *error);
            } else {
                platform::printError("Bridge: the page's {} failed: {}", platform::shown(function),
                                     *error);
            }
        });
}

}  // namespace tarvo::viewframe
