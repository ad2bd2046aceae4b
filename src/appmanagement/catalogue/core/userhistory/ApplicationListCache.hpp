#pragma once

#include <optional>
#include <string>
#include <vector>

#include "appmanagement/catalogue/core/boundary/exit/AppsRepositoryService.hpp"
#include "appmanagement/model/core/domain/App.hpp"

namespace tarvo::appmanagement {

// One stored application list and its hash, kept in the plain state under keys that name the
// list's owner: a user within an organization, or an organization's default list. Each owner
// is answered only its own list, and storing one owner's list leaves every other owner's alone.
//
// The application rows are shared by every owner: they hold each app's listing fields and its
// cached launch configuration, so storing a list adds or updates rows and never deletes one.
class ApplicationListCache {
  public:
    static ApplicationListCache ofUser(const std::string& userId,
                                       const std::string& organizationId);
    static ApplicationListCache ofDefault(const std::string& organizationId);

    const std::string& hashKey() const { return hashKey_; }
    const std::string& listKey() const { return listKey_; }

    // The list stored under the owner's key, its `physicalId` set to `organizationId`; none when
    // nothing readable is stored.
    std::optional<std::vector<App>> storedList(AppsRepositoryService& repository,
                                               const std::string& organizationId) const;
    // Stores the list, then its hash (so a hash is never stored without its list), then the
    // application rows. Failed writes are logged by the store and change nothing here.
    void store(AppsRepositoryService& repository, const std::string& hash,
               const std::vector<App>& list) const;

    // The decimal text of the list's hash, as stored.
    static std::string hashText(const std::vector<App>& list);

  private:
    ApplicationListCache(std::string hashKey, std::string listKey)
        : hashKey_(std::move(hashKey)), listKey_(std::move(listKey)) {}

    std::string hashKey_;
    std::string listKey_;
};

}  // namespace tarvo::appmanagement
