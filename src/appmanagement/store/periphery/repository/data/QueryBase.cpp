#include "appmanagement/store/periphery/repository/data/QueryBase.hpp"

#include <algorithm>

namespace tarvo::appmanagement {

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
        std::lock_guard lock(mutex_);
        auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
        if (found == listeners_.end()) return;
        listeners_.erase(found);
        last = listeners_.empty();
    }
    if (last) list_->remove(this);
}

void QueryBase::notifyDataChanged() const {
    std::vector<QueryListener*> listeners;
    {
        std::lock_guard lock(mutex_);
        listeners = listeners_;
    }
    for (auto* listener : listeners) listener->queryResultsChanged();
}

}  // namespace tarvo::appmanagement
