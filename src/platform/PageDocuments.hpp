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
// first hears of them; never used again). It holds the document shown and those the
// back-forward cache keeps, so its size follows the documents alive, not the documents seen:
// a document that stopped showing without entering the cache has gone for good, and the
// oldest of more cached documents than that cache keeps has been evicted by it. An answer meant
// for a forgotten document finds no identity and runs nowhere, which is what it deserves.
class PageDocuments {
  public:
    // More pages than WebKit's back-forward cache keeps (its cache model allows a handful for
    // all views together), so no document that cache can bring back is forgotten.
    static constexpr std::size_t kCachedBound = 16;

    // The document `identity` shows (it started, came back from the cache, or posted a message:
    // only the shown document can); its number. The document shown before it is forgotten
    // unless the cache keeps it.
    std::uint64_t shown(std::string_view identity);
    // The document `identity` entered the back-forward cache as it stopped showing. One not
    // known is ignored.
    void cached(std::string_view identity);

    // The number of the document shown, 0 before the first.
    std::uint64_t shownNumber() const { return shown_; }
    // The identity of document `number`; empty for one never heard of or forgotten.
    std::string identityOf(std::uint64_t number) const;
    // How many documents are held.
    std::size_t size() const { return identities_.size(); }

  private:
    bool isCached(std::uint64_t number) const;
    void forget(std::uint64_t number);

    std::unordered_map<std::string, std::uint64_t> numbers_;
    std::unordered_map<std::uint64_t, std::string> identities_;
    // Oldest first.
    std::deque<std::uint64_t> cached_;
    std::uint64_t shown_ = 0;
    std::uint64_t last_ = 0;
};

}  // namespace tarvo::platform
