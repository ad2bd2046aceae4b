#pragma once

#include <cstdint>

#include "platform/WebView.hpp"

namespace tarvo::viewframe {

// The JavaScript document a page's request came from: the one that posted the message the
// bridge handled (ScriptMessage::document). A page that reloads, or goes to another page of its
// app, while a request is pending makes its ids afresh (most start again at 1), so an answer is
// bound to the document that asked: meant for a document that has gone, it would settle the new
// document's request of the same id. Both frames' bridges keep one with each request they
// publish and name it in the answer (runAnswer); events pushed to the page are not bound, they
// go to the page that shows.
class AskingDocument {
  public:
    explicit AskingDocument(std::uint64_t number) : document_(number) {}

    // The document that posted `message`.
    static AskingDocument of(const platform::ScriptMessage& message) {
        return AskingDocument(message.document);
    }
    // The document `view` shows now: for an answer given with no page message behind it (a
    // host or a test calling the bridge's operation itself).
    static AskingDocument shown(const platform::WebView& view) {
        return AskingDocument(view.document());
    }

    std::uint64_t number() const { return document_; }

  private:
    std::uint64_t document_;
};

}  // namespace tarvo::viewframe
