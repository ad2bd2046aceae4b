#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvo::platform {

// The main frame's JavaScript documents a web view may still answer, each by the identity the
// page's scripts made for it and the number the view gives it (from 1, in the order the view
// first hears of them; never used again). It holds the document shown, those the back-forward
// cache keeps, and the last few that stopped showing without (yet) being told cached: each
// document tells of itself from its own process, so across a process swap the next document
// may show before the one it replaced tells it entered the cache. Its size is bounded by those
// three (at most 1 + kCachedBound + kLeftBound), not by the documents seen: a document that
// stopped showing and was not told cached before kLeftBound more stopped is forgotten, and so is
// the oldest of more cached documents than that cache keeps. An answer meant for a forgotten
// document finds no identity and runs nowhere, which is what it deserves; one meant for a
// document held but not shown reaches the page, whose guard refuses it.
//
// Only the browser's notices (shown, cached) change which document is shown. A message names
// the document that sent it and changes nothing: a document posts as it enters the cache or
// leaves (from `pagehide`), and that message may come after the next document, from another
// process, showed.
class PageDocuments {
  public:
    // More pages than WebKit's back-forward cache keeps (its cache model allows a handful for
    // all views together), so no document that cache can bring back is forgotten.
    static constexpr std::size_t kCachedBound = 16;
    // How many documents that stopped showing wait for a late "cached": more than the few
    // notices a process swap can reorder.
    static constexpr std::size_t kLeftBound = 4;

    // The document `identity` shows (it started, or came back from the cache); its number. The
    // document shown before it, unless the cache keeps it, waits among the last that stopped
    // showing.
    std::uint64_t shown(std::string_view identity);
    // The number of the document `identity` that sent a message; what is shown stays as it is.
    // A document tells it shows before its page's first script, from the process that sends its
    // messages, so its notice comes before them; one not heard of is one forgotten, whose late
    // message was on its way. It gets a number and waits among those that stopped showing, as
    // any other: should it show after all, its answers reach it; if not, it is forgotten.
    std::uint64_t sender(std::string_view identity);
    // The document `identity` entered the back-forward cache as it stopped showing, whether it
    // is still shown or another showed first. One not known (or forgotten) is ignored.
    void cached(std::string_view identity);

    // The number of the document shown, 0 before the first.
    std::uint64_t shownNumber() const { return shown_; }
    // The identity of document `number`; empty for one never heard of or forgotten.
    std::string identityOf(std::uint64_t number) const;
    // How many documents are held.
    std::size_t size() const { return identities_.size(); }

  private:
    std::uint64_t add(std::string key);
    bool isCached(std::uint64_t number) const;
    void leave(std::uint64_t number);
    void forget(std::uint64_t number);

    std::unordered_map<std::string, std::uint64_t> numbers_;
    std::unordered_map<std::uint64_t, std::string> identities_;
    // Oldest first.
    std::deque<std::uint64_t> cached_;
    // Stopped showing, not cached; oldest first.
    std::deque<std::uint64_t> left_;
    std::uint64_t shown_ = 0;
    std::uint64_t last_ = 0;
};

}  // namespace tarvo::platform
