#include "appmanagement/store/service/LastAppList.hpp"

namespace tarvo::appmanagement {

std::optional<CachedAppList> LastAppList::find(const std::string& owner,
                                               std::uint64_t writes) const {
    std::shared_ptr<const CachedAppList> list;
    {
        std::lock_guard lock(mutex_);
        if (!list_ || writes != writes_ || owner != owner_) return std::nullopt;
        list = list_;
    }
    return *list;  // copied outside the lock
}

void LastAppList::keep(const std::string& owner, const CachedAppList& list, std::uint64_t writes) {
    auto kept = std::make_shared<const CachedAppList>(list);
    std::lock_guard lock(mutex_);
    if (writes < writes_) return;
    writes_ = writes;
    owner_ = owner;
    list_ = std::move(kept);
}

void LastAppList::carry(std::uint64_t before, std::uint64_t after) {
    std::lock_guard lock(mutex_);
    if (writes_ == before && after == before + 1) writes_ = after;
}

}  // namespace tarvo::appmanagement
