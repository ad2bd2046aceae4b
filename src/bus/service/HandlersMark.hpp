#pragma once

#include <memory>

namespace tarvo::bus {

// Marks topics a feature serves once per bus. Every handler of a registration holds the mark's
// token, so the mark lasts exactly as long as the bus keeps one of them: topics taken back from
// the bus, or a bus that ended with its thread, read as not registered and are served again by
// the next registration, while a bus that still serves them is never given them twice. Kept
// thread-local by its feature, as the bus is.
class HandlersMark {
  public:
    // Whether the bus still holds a handler of the last registration.
    bool registered() const { return !held_.expired(); }

    // A fresh registration's token, for each of its handlers to hold.
    std::shared_ptr<const void> renew() {
        auto token = std::make_shared<const char>('\0');
        held_ = token;
        return token;
    }

  private:
    std::weak_ptr<const void> held_;
};

}  // namespace tarvo::bus
