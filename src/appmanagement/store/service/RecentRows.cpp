/*
 * Keeps up to kRows rows that share one write count, so a single comparison decides whether any of
 * them may be answered.
 */
#include "appmanagement/store/service/RecentRows.hpp"

#include <algorithm>

namespace tarvo::appmanagement {

std::optional<App> RecentRows::find(const std::string& id, std::uint64_t writes) const {
    std::lock_guard lock(mutex_);
    if (writes != writes_) return std::nullopt;
    for (const auto& [rowId, row] : rows_) {
        if (rowId == id) return row;
    }
    return std::nullopt;
}

void RecentRows::keep(const std::string& id, const App& row, std::uint64_t writes) {
    std::lock_guard lock(mutex_);
    if (writes < writes_) return;
    // A newer count makes the rows kept so far stale, so they go together before the new one is
    // added.
    if (writes > writes_) {
        rows_.clear();
        writes_ = writes;
    }
    auto kept = std::find_if(rows_.begin(), rows_.end(),
                             [&](const auto& entry) { return entry.first == id; });
    if (kept != rows_.end()) rows_.erase(kept);
    // Checked after the duplicate is gone: keeping one of eight rows again evicts no other, while
    // a ninth id drops the front one.
    if (rows_.size() == kRows) rows_.erase(rows_.begin());
    rows_.emplace_back(id, row);
}

}  // namespace tarvo::appmanagement
