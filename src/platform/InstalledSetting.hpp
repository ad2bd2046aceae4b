#pragma once

#include <mutex>
#include <utility>

namespace tarvo::platform {

// A process-wide setting the start-up installs and the code that needs it reads when it needs
// it (the defaults until then). Any thread.
template <class Value>
class InstalledSetting {
  public:
    InstalledSetting() = default;
    explicit InstalledSetting(Value initial) : value_(std::move(initial)) {}

    Value get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void install(Value value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

  private:
    mutable std::mutex mutex_;
    Value value_{};
};

}  // namespace tarvo::platform
