/*
 * Numbers documents and tracks where each stands, with two maps kept in step: add fills both and
 * forget erases from both. A held document is the one shown, or its number waits in cached_ or
 * left_, and notices move it between these. A list that outgrows its bound gives up its oldest
 * entry.
 */
#include "platform/PageDocuments.hpp"

#include <algorithm>

namespace tarvo::platform {

std::uint64_t PageDocuments::shown(std::string_view identity) {
    std::string key(identity);
    std::uint64_t number = 0;
    if (const auto it = numbers_.find(key); it != numbers_.end()) {
        number = it->second;
        if (number == shown_) return number;
        std::erase(cached_, number);
        std::erase(left_, number);
    } else {
        number = add(std::move(key));
    }
    // A document told cached while still shown is already in cached_; putting it in left_ too
    // would let that shorter list forget it while the cache keeps it.
    if (shown_ != 0 && !isCached(shown_)) leave(shown_);
    shown_ = number;
    return number;
}

std::uint64_t PageDocuments::sender(std::string_view identity) {
    std::string key(identity);
    if (const auto it = numbers_.find(key); it != numbers_.end()) return it->second;
    const std::uint64_t number = add(std::move(key));
    leave(number);
    return number;
}

std::uint64_t PageDocuments::add(std::string key) {
    const std::uint64_t number = ++last_;
    identities_.emplace(number, key);
    numbers_.emplace(std::move(key), number);
    return number;
}

void PageDocuments::cached(std::string_view identity) {
    const auto it = numbers_.find(std::string(identity));
    if (it == numbers_.end() || isCached(it->second)) return;
    // Told after the next document showed (the two live in different processes): kept all
    // the same.
    std::erase(left_, it->second);
    cached_.push_back(it->second);
    if (cached_.size() <= kCachedBound) return;
    const std::uint64_t oldest = cached_.front();
    cached_.pop_front();
    // Shown again, it would have left the list; still shown, it stays.
    if (oldest != shown_) forget(oldest);
}

std::string PageDocuments::identityOf(std::uint64_t number) const {
    const auto it = identities_.find(number);
    return it == identities_.end() ? std::string() : it->second;
}

bool PageDocuments::isCached(std::uint64_t number) const {
    return std::find(cached_.begin(), cached_.end(), number) != cached_.end();
}

void PageDocuments::leave(std::uint64_t number) {
    left_.push_back(number);
    // With a bound of 4, a fifth number forgets the first.
    if (left_.size() <= kLeftBound) return;
    forget(left_.front());
    left_.pop_front();
}

void PageDocuments::forget(std::uint64_t number) {
    const auto it = identities_.find(number);
    if (it == identities_.end()) return;
    // This erase comes first because its key is a string stored in the identities_ entry erased
    // next.
    numbers_.erase(it->second);
    identities_.erase(it);
}

}  // namespace tarvo::platform
