#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "appmanagement/catalogue/core/boundary/exit/AppsRepositoryService.hpp"
#include "appmanagement/catalogue/core/boundary/exit/AppsTransformationService.hpp"
#include "appmanagement/model/core/domain/App.hpp"
#include "appmanagement/model/core/domain/ApplicationList.hpp"

namespace tarvo::appmanagement {

// One owner's stored application list and its hash, in the store's list caches (out of reach
// of the state topics): a user within an organization, or an organization's default list.
// Each owner is answered only its own list, and storing one owner's list leaves every other
// owner's alone.
//
// The application rows hold each listed app's listing fields and its cached launch
// configuration. Storing a list adds or updates the rows of its apps and deletes the rows that
// no stored list names any more. The list whose fresh copy came last is the latest: the one
// the single application table of the original design would hold.
class ApplicationListCache {
  public:
    static ApplicationListCache ofUser(const std::string& userId,
                                       const std::string& organizationId);
    static ApplicationListCache ofDefault(const std::string& organizationId);

    const std::string& owner() const { return owner_; }

    // The owner's stored list and hash, shared; null when nothing is stored.
    std::shared_ptr<const CachedAppList> stored(AppsRepositoryService& repository) const;
    // The owner's stored hash; empty when nothing is stored.
    std::string storedHash(AppsRepositoryService& repository) const;
    // The list of a stored entry, answered as its stored text (which the list writer wrote),
    // shared with the entry, as is what its lines print; its records, when read, get
    // `physicalId` `organizationId`. None when the text is not a JSON array.
    static std::optional<ApplicationList> listOf(std::shared_ptr<const CachedAppList> stored,
                                                 const std::string& organizationId);
    // Stores the list (written as the list topics answer it) with its hash and brings the
    // application rows in line, in one transaction; answers the list's text. A failed store
    // is logged by the store and changes nothing, here or in the file.
    foundation::SharedText store(AppsRepositoryService& repository,
                                 const AppsTransformationService& writer, const std::string& hash,
                                 const std::vector<App>& list) const;
    // A fresh list equal to the stored one: the owner's list becomes the latest.
    void confirm(AppsRepositoryService& repository) const;

    // The ids of the latest list's apps; none when no list is stored.
    static std::optional<std::unordered_set<std::string>> latestListedIds(
        AppsRepositoryService& repository);

    // The decimal text of the list's hash, as stored.
    static std::string hashText(const ApplicationList& list);

  private:
    explicit ApplicationListCache(std::string owner) : owner_(std::move(owner)) {}

    std::string owner_;
};

}  // namespace tarvo::appmanagement
