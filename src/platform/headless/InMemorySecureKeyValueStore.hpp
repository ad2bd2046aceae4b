#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/SecureKeyValueStore.hpp"

namespace tarvo::platform::headless {

// Entries in memory, for tests and servers. Like the real store it reads an empty value as
// absent, and a test can make it refuse writes (a full disk, a locked keychain).
class InMemorySecureKeyValueStore final : public SecureKeyValueStore {
  public:
    std::string get(std::string_view service, std::string_view key,
                    std::string_view defaultValue) const override {
        std::lock_guard lock(mutex_);
        auto found = entries_.find({std::string(service), std::string(key)});
        if (found == entries_.end() || found->second.empty()) return std::string(defaultValue);
        return found->second;
    }

    bool put(std::string_view service, std::string_view key, std::string_view value) override {
        std::lock_guard lock(mutex_);
        if (refuseWrites_) return false;
        entries_[{std::string(service), std::string(key)}] = std::string(value);
        return true;
    }

    // While set, every put answers false and changes nothing.
    void setRefuseWrites(bool refuse) {
        std::lock_guard lock(mutex_);
        refuseWrites_ = refuse;
    }

    // Number of entries, empty ones included.
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> entries_;
    bool refuseWrites_ = false;
};

}  // namespace tarvo::platform::headless
