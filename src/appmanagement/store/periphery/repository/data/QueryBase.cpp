#include "appmanagement/store/periphery/repository/data/QueryBase.hpp"

#include <algorithm>
#include <thread>

#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"
#include "appmanagement/store/periphery/repository/data/Query.hpp"
#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"
#include "foundation/MadeFailure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

foundation::Failure noRow(const std::string& queryText) {
    return foundation::madeFailure("NullValueException", "Query {} returned no row",
                                   platform::shown(queryText));
}

bool isNoRow(const foundation::Failure& failure) {
    return failure.typeName() == "NullValueException" && failure.message() &&
           failure.message()->ends_with(" returned no row");
}

QueryBase::~QueryBase() = default;

void QueryBase::addListener(QueryListener& listener) {
    bool first;
    {
        std::lock_guard lock(mutex_);
        first = listeners_.empty();
        listeners_.push_back(&listener);
    }
    if (first) list_->add(weak_from_this());
}

void QueryBase::removeListener(QueryListener& listener) {
    bool last;
    {
        std::unique_lock lock(mutex_);
        auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
        if (found == listeners_.end()) return;
        listeners_.erase(found);
        last = listeners_.empty();
        // A notice on another thread may be inside this listener: the host may destroy it once
        // this returns. A call on this thread is the caller's own (removal from inside the
        // listener) and cannot be waited for.
        const auto self = std::this_thread::get_id();
        callEnded_.wait(lock, [&] {
            return std::none_of(calls_.begin(), calls_.end(), [&](const Call& call) {
                return call.listener == &listener && call.thread != self;
            });
        });
    }
    if (last) list_->remove(this);
}

// A listener is the host's code, run inside the write that told it: its failure must not
// fail that write nor keep the other listeners from being told.
void QueryBase::notifyDataChanged() const {
    std::unique_lock lock(mutex_);
    const std::vector<QueryListener*> listeners = listeners_;
    for (auto* listener : listeners) {
        // Removed by an earlier listener, or by another thread, since the notice began.
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
            continue;
        }
        calls_.push_back({listener, std::this_thread::get_id()});
        lock.unlock();
        try {
            listener->queryResultsChanged();
        } catch (...) {
            platform::printError("Query {}: a change listener failed: {}", platform::shown(label_),
                                 foundation::Failure::fromCurrentException());
        }
        lock.lock();
        calls_.erase(std::find_if(calls_.begin(), calls_.end(), [&](const Call& call) {
            return call.listener == listener && call.thread == std::this_thread::get_id();
        }));
        callEnded_.notify_all();
    }
}

void QueryBase::forEachRow(const RowConsumer& row) const {
    runner_([&](SqlCursor& cursor) {
        while (cursor.next()) row(cursor);
    });
}

bool QueryBase::readOne(const RowConsumer& row) const {
    bool found = false;
    runner_([&](SqlCursor& cursor) {
        if (!cursor.next()) return;
        found = true;
        row(cursor);
        if (cursor.next()) {
            throw foundation::madeFailure("IllegalStateException",
                                          "Query {} returned more than one row",
                                          platform::shown(label_));
        }
    });
    return found;
}

}  // namespace tarvo::appmanagement
