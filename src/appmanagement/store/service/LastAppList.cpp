/*
 * Keeps a single list with its owner and write count under one mutex, so a list kept for another
 * owner replaces it.
 */
#include "appmanagement/store/service/LastAppList.hpp"

namespace tarvo::appmanagement {

std::shared_ptr<const CachedAppList> LastAppList::find(const std::string& owner,
                                                       std::uint64_t writes) const {
    std::lock_guard lock(mutex_);
    if (!list_ || writes != writes_ || owner != owner_) return nullptr;
    return list_;
}

void LastAppList::keep(const std::string& owner, std::shared_ptr<const CachedAppList> list,
                       std::uint64_t writes) {
    std::lock_guard lock(mutex_);
    // A slow reader that took its count earlier must not overwrite a newer list; an equal count
    // may replace it.
    if (writes < writes_) return;
    writes_ = writes;
    owner_ = owner;
    list_ = std::move(list);
}

void LastAppList::carry(std::uint64_t before, std::uint64_t after) {
    std::lock_guard lock(mutex_);
    // With a list kept under 7, carry(7, 8) moves it to 8; carry(7, 9) leaves it at 7, and a find
    // under 9 misses.
    if (writes_ == before && after == before + 1) writes_ = after;
}

}  // namespace tarvo::appmanagement
