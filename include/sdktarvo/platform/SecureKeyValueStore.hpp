#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <string>
#include <string_view>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// A store of secret texts, each kept under a service name and a key (the account). Values are
// never written to a log by an implementation. Safe to call from any thread.
class SDKT_EXPORT SecureKeyValueStore {
  public:
    class Service;

    SecureKeyValueStore() = default;
    SecureKeyValueStore(const SecureKeyValueStore&) = delete;
    SecureKeyValueStore& operator=(const SecureKeyValueStore&) = delete;
    virtual ~SecureKeyValueStore() = default;

    // The text under (service, key), or `defaultValue` when there is none, it cannot be read,
    // it fails its integrity check, or it is empty or not UTF-8. Never throws.
    virtual std::string get(std::string_view service, std::string_view key,
                            std::string_view defaultValue) const = 0;

    // Stores `value` under (service, key), replacing an earlier value. True only when the value
    // was persisted; on false the earlier value, if any, is kept. Never throws.
    virtual bool put(std::string_view service, std::string_view key, std::string_view value) = 0;

    // The store bound to one service name; nothing is read or written yet. The store must
    // outlive the handle.
    Service open(std::string service);
};

// A SecureKeyValueStore bound to one service name.
class SecureKeyValueStore::Service {
  public:
    Service(SecureKeyValueStore& store, std::string name)
        : store_(&store), name_(std::move(name)) {}

    std::string get(std::string_view key, std::string_view defaultValue) const {
        return store_->get(name_, key, defaultValue);
    }
    bool put(std::string_view key, std::string_view value) const {
        return store_->put(name_, key, value);
    }
    const std::string& name() const { return name_; }

  private:
    SecureKeyValueStore* store_;
    std::string name_;
};

inline SecureKeyValueStore::Service SecureKeyValueStore::open(std::string service) {
    return Service(*this, std::move(service));
}

}  // namespace tarvo::platform
