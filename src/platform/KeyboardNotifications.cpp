/*
 * Keeps a list of callbacks tied to their owners' lifetimes and runs those matching a posted
 * event; expired entries stay listed until the next post sweeps them out.
 */
#include "platform/KeyboardNotifications.hpp"

#include <algorithm>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {

KeyboardNotifications::Token KeyboardNotifications::addObserver(KeyboardEvent event,
                                                                std::weak_ptr<const void> owner,
                                                                std::function<void()> callback) {
    const Token token = next_++;
    observers_.push_back({token, event, std::move(owner), std::move(callback)});
    return token;
}

void KeyboardNotifications::removeObserver(Token token) {
    // Tokens count up from 1 and are not reused, so an unknown or already removed token erases
    // nothing.
    std::erase_if(observers_, [&](const Observer& o) { return o.token == token; });
}

void KeyboardNotifications::post(KeyboardEvent event) {
    std::erase_if(observers_, [](const Observer& o) { return o.owner.expired(); });
    // An observer added during this round waits for the next post.
    const auto observers = observers_;  // a callback may add or remove observers
    for (const auto& observer : observers) {
        if (observer.event != event) continue;
        // The locked pointer keeps the owner alive until its callback returns, even if the
        // callback drops the last other reference.
        auto owner = observer.owner.lock();
        if (!owner) continue;
        try {
            observer.callback();
        } catch (...) {
            printError("Keyboard: an observer failed: {}", foundation::Failure::fromCurrentException());
        }
    }
}

std::size_t KeyboardNotifications::observerCount() const {
    return static_cast<std::size_t>(
        std::count_if(observers_.begin(), observers_.end(),
                      [](const Observer& o) { return !o.owner.expired(); }));
}

}  // namespace tarvo::platform
