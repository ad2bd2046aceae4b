#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WebView.hpp"

namespace tarvo::viewframe {

// The JavaScript document a page's request came from: the one that posted the message the
// bridge handled. A page that reloads, or goes to another page of its app, while a request is
// pending makes its ids afresh (most start again at 1), so an answer is bound to the document
// that asked: meant for a document that has gone, it would settle the new document's request
// of the same id. Both frames' bridges keep one with each request they publish, and answer
// inside an Answering of it; events pushed to the page are not bound, they go to the page that
// shows.
class AskingDocument {
  public:
    // The document `view` names now: in a message's handler, the one that posted it.
    explicit AskingDocument(const platform::WebView& view) : document_(view.document()) {}

    std::uint64_t number() const { return document_; }

    // While one lives, the answers the bridge sends on this thread (runAnswer) are for `asked`.
    class Answering {
      public:
        explicit Answering(AskingDocument asked);
        ~Answering();
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;

      private:
        std::optional<std::uint64_t> outer_;
    };

    // The document an answer sent now is for: the innermost Answering's, else the one `view`
    // names (an answer given in the handler of the message that asked).
    static AskingDocument answered(const platform::WebView& view);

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

// runPageCall for the answer to the request `id`: it runs only in the document that asked
// (AskingDocument::answered). Once that document has gone, the page does not run it, and one
// line names the request and both documents.
void runAnswer(platform::WebView& view, std::string_view function, std::string script,
               const std::string& id);

}  // namespace tarvo::viewframe
