#pragma once

#include <string>

namespace tarvo::appmanagement {

// The catalogue's secure state: texts under text ids, kept encrypted outside the database.
// Called from the main thread; no failure crosses it.
class AppsRepositoryEncryptedService {
  public:
    AppsRepositoryEncryptedService() = default;
    AppsRepositoryEncryptedService(const AppsRepositoryEncryptedService&) = delete;
    AppsRepositoryEncryptedService& operator=(const AppsRepositoryEncryptedService&) = delete;
    virtual ~AppsRepositoryEncryptedService() = default;

    // The text stored under `id`; the empty text when there is none or it cannot be read.
    virtual std::string getStateEncrypted(const std::string& id) = 0;
    // Stores `state` under `id`, replacing an earlier text; false when it was not persisted.
    virtual bool setStateEncrypted(const std::string& id, const std::string& state) = 0;
};

}  // namespace tarvo::appmanagement
