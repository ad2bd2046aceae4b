#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"
#include "appmanagement/store/periphery/repository/data/QueryListener.hpp"
#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"

namespace tarvo::appmanagement {

// The part of a query object that does not depend on its row type: the statement to run with
// its arguments, its label ("Application:selectAll") and its listeners.
//
// Query objects are always owned by a shared_ptr (the query groups make them so); a query with
// listeners joins its live list and leaves it when it loses its last listener.
class QueryBase : public std::enable_shared_from_this<QueryBase> {
  public:
    // Runs the statement, arguments bound, and hands its cursor to the consumer.
    using Runner = std::function<void(const SqlCursorConsumer&)>;

    QueryBase(std::shared_ptr<LiveQueryList> list, std::string label, Runner runner)
        : list_(std::move(list)), label_(std::move(label)), runner_(std::move(runner)) {}
    virtual ~QueryBase();
    QueryBase(const QueryBase&) = delete;
    QueryBase& operator=(const QueryBase&) = delete;

    // The listener must outlive its registration.
    void addListener(QueryListener& listener);
    void removeListener(QueryListener& listener);
    void notifyDataChanged() const;

    // The query's label: the query file's name, ":" and the read's name.
    const std::string& text() const { return label_; }

  protected:
    void run(const SqlCursorConsumer& consumer) const { runner_(consumer); }

  private:
    std::shared_ptr<LiveQueryList> list_;
    std::string label_;
    Runner runner_;
    mutable std::mutex mutex_;
    std::vector<QueryListener*> listeners_;
};

}  // namespace tarvo::appmanagement
