#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/QueryListener.hpp"

namespace tarvo::appmanagement {

class LiveQueryList;
class SqlCursor;

// The part of a query object that does not depend on its row type: the statement to run with
// its arguments, its label ("Application:selectAll") and its change listeners.
//
// Only the query groups make query objects, always owned by a shared_ptr. A query object with
// listeners is watched for changes of its table while it lives: once the last shared_ptr to it
// is gone its listeners are told nothing more, and it never keeps a listener alive. It holds
// its listeners by reference, so a listener must stay alive until it is removed or the query
// object is gone. Listeners may be added and removed from any thread, also while a change is
// being told; the library itself adds none.
//
// Once removeListener has returned, the listener is not called again and no notice on another
// thread is still inside it: the host may destroy it then. To give that, removeListener waits
// for a call under way on another thread to return, so it must not be called while holding a
// lock that the listener takes. Called from inside the listener, it does not wait for that
// call, which ends as the listener's own code does.
class SDKT_EXPORT QueryBase : public std::enable_shared_from_this<QueryBase> {
  public:
    // Runs the statement, arguments bound, and hands its rows to the consumer: the library's
    // own plumbing, out of a host's reach (the cursor is the library's).
    using RowConsumer = std::function<void(SqlCursor&)>;
    using Runner = std::function<void(const RowConsumer&)>;

    QueryBase(std::shared_ptr<LiveQueryList> list, std::string label, Runner runner)
        : list_(std::move(list)), label_(std::move(label)), runner_(std::move(runner)) {}
    virtual ~QueryBase();
    QueryBase(const QueryBase&) = delete;
    QueryBase& operator=(const QueryBase&) = delete;

    // Adding a listener twice tells it twice; removing one not added does nothing.
    void addListener(QueryListener& listener);
    // Returns once no other thread is calling the listener (see above).
    void removeListener(QueryListener& listener);
    // Tells every listener; one that throws is caught and written as one line.
    void notifyDataChanged() const;

    // The query's label: the query file's name, ":" and the read's name.
    const std::string& text() const { return label_; }

  protected:
    // Runs the statement and hands every row to `row`, in the order SQLite returns them.
    void forEachRow(const RowConsumer& row) const;
    // Runs the statement and hands its first row to `row`; false when there is none. A second
    // row throws an "IllegalStateException" Failure.
    bool readOne(const RowConsumer& row) const;

  private:
    std::shared_ptr<LiveQueryList> list_;
    std::string label_;
    Runner runner_;
    // A listener being told, and the thread telling it.
    struct Call {
        QueryListener* listener;
        std::thread::id thread;
    };

    mutable std::mutex mutex_;
    mutable std::condition_variable callEnded_;
    std::vector<QueryListener*> listeners_;
    mutable std::vector<Call> calls_;
};

}  // namespace tarvo::appmanagement
