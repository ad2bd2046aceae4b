#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace tarvo::appmanagement {

class QueryBase;

// The query objects of one read that have listeners. Copy-on-write: queries may join and leave
// while a notification walks the list, from any thread.
class LiveQueryList {
  public:
    LiveQueryList() : entries_(std::make_shared<const Entries>()) {}
    LiveQueryList(const LiveQueryList&) = delete;
    LiveQueryList& operator=(const LiveQueryList&) = delete;

    void add(const std::weak_ptr<QueryBase>& query);
    void remove(const QueryBase* query);
    // Tells every listener of every query in the list.
    void notifyAll() const;
    std::size_t size() const;

  private:
    using Entries = std::vector<std::weak_ptr<QueryBase>>;

    mutable std::mutex mutex_;
    std::shared_ptr<const Entries> entries_;
};

}  // namespace tarvo::appmanagement
