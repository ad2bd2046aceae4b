#pragma once

#include <memory>
#include <string>

#include "foundation/Failure.hpp"
#include "platform/SecureKeyValueStore.hpp"

namespace tarvo::appmanagement {

class Database;

// A named text store over the secure key-value store: every entry under the service `name`.
class EncryptedService {
  public:
    // Opens `keychain` under `name`. The database is kept, not used.
    EncryptedService(std::string name, std::shared_ptr<Database> database,
                     std::shared_ptr<platform::SecureKeyValueStore> keychain);

    // The stored text, or the empty text; silent on failure.
    std::string getString(const std::string& key) const;
    // True when the value was persisted. A failure of the store writes two lines (the cause's
    // text, then the message, each "null" when absent) and answers false.
    bool putString(const std::string& key, const std::string& value);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Database>& database() const { return database_; }
    const platform::SecureKeyValueStore::Service& storageEncrypted() const { return storage_; }

    // The two console lines of a failed write.
    static void printFailure(const foundation::Failure& failure);

  private:
    std::string name_;
    std::shared_ptr<Database> database_;
    std::shared_ptr<platform::SecureKeyValueStore> keychain_;
    platform::SecureKeyValueStore::Service storage_;
};

}  // namespace tarvo::appmanagement
