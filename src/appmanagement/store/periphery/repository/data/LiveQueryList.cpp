/*
 * Holds weak references to queries and passes a change notice on to those still alive. add and
 * remove build a fresh vector under the mutex and swap the pointer, so a vector already published
 * is never edited. Both drop expired entries on the way.
 */
#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"

#include <algorithm>

#include "appmanagement/store/periphery/repository/data/QueryBase.hpp"

namespace tarvo::appmanagement {

void LiveQueryList::add(const std::weak_ptr<QueryBase>& query) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<Entries>();
    for (const auto& entry : *entries_) {
        if (!entry.expired()) next->push_back(entry);
    }
    next->push_back(query);
    entries_ = std::move(next);
}

void LiveQueryList::remove(const QueryBase* query) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<Entries>();
    for (const auto& entry : *entries_) {
        auto live = entry.lock();
        if (live && live.get() != query) next->push_back(entry);
    }
    entries_ = std::move(next);
}

void LiveQueryList::notifyAll() const {
    std::shared_ptr<const Entries> snapshot;
    {
        // The lock covers only the pointer copy: a listener that removes itself may reach remove,
        // which takes this same non-recursive mutex.
        std::lock_guard lock(mutex_);
        snapshot = entries_;
    }
    for (const auto& entry : *snapshot) {
        if (auto query = entry.lock()) query->notifyDataChanged();
    }
}

std::size_t LiveQueryList::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(entries_->begin(), entries_->end(),
                                                  [](const auto& e) { return !e.expired(); }));
}

}  // namespace tarvo::appmanagement
