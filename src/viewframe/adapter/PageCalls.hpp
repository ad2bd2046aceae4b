#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/WebView.hpp"
#include "viewframe/adapter/AskingDocument.hpp"

namespace tarvo::viewframe {

// Runs `script`, a call the bridge makes of the page function `function` (its name as the
// library writes it), in `view`. A script that fails in the page (the page has no such function
// as a global, as a module page has not, or the function threw) is one error line naming the
// function and `subject` (the request's id, the event's name) when there is one; the page's
// exception shows hidden, as any outside text. A script not run because the view shows another
// origin has its line from the web view already.
void runPageCall(platform::WebView& view, std::string_view function, std::string script,
                 std::optional<std::string> subject = std::nullopt);

// runPageCall for the answer to the request `id` that the document `asked` made: it runs only
// in that document. Once that document has gone, the page does not run it, and one line names
// the request and both documents; a page shown without the bridge's scripts has a line of its
// own.
void runAnswer(platform::WebView& view, AskingDocument asked, std::string_view function,
               std::string script, const std::string& id);

}  // namespace tarvo::viewframe
