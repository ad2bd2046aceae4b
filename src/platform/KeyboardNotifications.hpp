#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::platform {

enum class KeyboardEvent { WillShow, WillHide };

// Tells screens that the on-screen keyboard is about to show or hide. A platform with a soft
// keyboard posts; Linux desktops have none and post nothing; tests post as a person would.
// Main thread only.
class KeyboardNotifications {
  public:
    using Token = std::uint64_t;

    KeyboardNotifications() = default;
    KeyboardNotifications(const KeyboardNotifications&) = delete;
    KeyboardNotifications& operator=(const KeyboardNotifications&) = delete;

    // Calls `callback` at each `event` for as long as `owner` lives: an observer never reaches
    // a destroyed screen, even when it is never removed.
    Token addObserver(KeyboardEvent event, std::weak_ptr<const void> owner,
                      std::function<void()> callback);
    void removeObserver(Token token);

    // Delivers `event` to its observers in the order they were added. A callback that throws
    // is logged; the others still run.
    void post(KeyboardEvent event);

    std::size_t observerCount() const;

  private:
    struct Observer {
        Token token;
        KeyboardEvent event;
        std::weak_ptr<const void> owner;
        std::function<void()> callback;
    };
    std::vector<Observer> observers_;
    Token next_ = 1;
};

}  // namespace tarvo::platform
