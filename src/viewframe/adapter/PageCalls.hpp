#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WebView.hpp"

namespace tarvo::viewframe {

// The document a page's request came from: the one the main frame showed when the bridge
// handled the page's message. A page that reloads, or goes to another page of its app, while a
// request is pending makes its ids afresh (most start again at 1), so an answer is bound to
// the document that asked: meant for a document that has gone, it would settle the new
// document's request of the same id. Both frames' bridges keep one with each request they
// publish; events pushed to the page are not bound, they go to the page that shows.
class AskingDocument {
  public:
    // The document `view` shows now.
    explicit AskingDocument(const platform::WebView& view) : document_(view.document()) {}

    // Whether the answer to the request `id` may run in `view`: only while it still shows the
    // document that asked. Otherwise one line names the request and both documents, and the
    // answer is to be dropped.
    bool stillShown(const platform::WebView& view, std::string_view id) const;

  private:
    std::uint64_t document_;
};

// Runs `script`, a call the bridge makes of the page function `function` (its name as the
// library writes it), in `view`. A script that fails in the page (the page has no such function
// as a global, as a module page has not, or the function threw) is one error line naming the
// function and `subject` (the request's id, the event's name) when there is one; the page's
// exception shows hidden, as any outside text. A script not run because the view shows another
// origin has its line from the web view already.
void runPageCall(platform::WebView& view, std::string_view function, std::string script,
                 std::optional<std::string> subject = std::nullopt);

}  // namespace tarvo::viewframe
