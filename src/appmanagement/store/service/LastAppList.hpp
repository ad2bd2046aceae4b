#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "appmanagement/catalogue/core/boundary/exit/AppsRepositoryService.hpp"

namespace tarvo::appmanagement {

// The list cache read last, by its owner, as good as the database's write count it was read
// under. The cached list is answered request after request, and reading its text again means
// SQLite's overflow pages and a copy of the whole text per request; a read under the current
// count would find the same text. A write through any driver of this process moves the count
// and so retires it, but for a write that is known to leave every list's hash and text as they
// were (carry).
class LastAppList {
  public:
    // The list kept for `owner`, if it was read under `writes`; shared, not copied.
    std::shared_ptr<const CachedAppList> find(const std::string& owner, std::uint64_t writes) const;
    // Keeps `list`, read for `owner` after the count was `writes`.
    void keep(const std::string& owner, std::shared_ptr<const CachedAppList> list,
              std::uint64_t writes);
    // One write, which changed no list's hash or text, ended between the counts `before` and
    // `after`: the list kept under `before` stays good under `after`. When any other write
    // ended in between too (`after` is not `before` + 1), nothing is carried.
    void carry(std::uint64_t before, std::uint64_t after);

  private:
    mutable std::mutex mutex_;
    std::uint64_t writes_ = 0;
    std::string owner_;
    std::shared_ptr<const CachedAppList> list_;
};

}  // namespace tarvo::appmanagement
