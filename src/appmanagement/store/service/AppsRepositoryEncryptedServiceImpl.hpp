/*
 * Binds the catalogue's encrypted state boundary to one named EncryptedService. Reads and writes
 * go to that service, while the database is only held and handed out.
 */
#pragma once

#include <memory>
#include <string>

#include "appmanagement/catalogue/core/boundary/exit/AppsRepositoryEncryptedService.hpp"
#include "appmanagement/store/service/EncryptedService.hpp"

namespace tarvo::appmanagement {

// The catalogue's secure state in the secure key-value store, service "appsEncrypted".
class AppsRepositoryEncryptedServiceImpl final : public AppsRepositoryEncryptedService {
  public:
    // Part of where entries are found: under another name, the states already stored would no
    // longer be read.
    static constexpr const char* kServiceName = "appsEncrypted";

    AppsRepositoryEncryptedServiceImpl(std::shared_ptr<Database> database,
                                       std::shared_ptr<platform::SecureKeyValueStore> keychain);

    std::string getStateEncrypted(const std::string& id) override;
    bool setStateEncrypted(const std::string& id, const std::string& state) override;

    const std::shared_ptr<Database>& database() const { return database_; }
    // Not const, since putString changes the store; the reference is valid only while this object
    // lives.
    EncryptedService& storageEncrypted() { return storageEncrypted_; }

  private:
    std::shared_ptr<Database> database_;
    EncryptedService storageEncrypted_;
};

}  // namespace tarvo::appmanagement
