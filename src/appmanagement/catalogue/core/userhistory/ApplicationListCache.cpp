#include "appmanagement/catalogue/core/userhistory/ApplicationListCache.hpp"

#include <unordered_map>

#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

namespace {

// The hash keys keep the catalogue's prefixes, with the owner added; the lists beside them
// are ours.
constexpr const char* kAppsHash = ApplicationsUserHistory::PREFIX_APPS_HASH;
constexpr const char* kDefaultAppsHash = ApplicationsUserHistory::PREFIX_DEFAULT_APPS_HASH;
constexpr const char* kAppsList = "appList-";
constexpr const char* kDefaultAppsList = "defaultAppList-";

// The user id's length goes first, so no pair of ids can spell another pair's key.
std::string userOwner(const std::string& userId, const std::string& organizationId) {
    return std::to_string(userId.size()) + ":" + userId + "@" + organizationId;
}

}  // namespace

ApplicationListCache ApplicationListCache::ofUser(const std::string& userId,
                                                  const std::string& organizationId) {
    const std::string owner = userOwner(userId, organizationId);
    return ApplicationListCache(kAppsHash + owner, kAppsList + owner);
}

ApplicationListCache ApplicationListCache::ofDefault(const std::string& organizationId) {
    return ApplicationListCache(kDefaultAppsHash + organizationId,
                                kDefaultAppsList + organizationId);
}

std::optional<std::vector<App>> ApplicationListCache::storedList(
    AppsRepositoryService& repository, const std::string& organizationId) const {
    const std::string json = repository.getState(listKey_);
    if (json.empty()) return std::nullopt;
    std::vector<App> list;
    try {
        list = record::read<std::vector<App>>(json, record::Mode::Lenient);
    } catch (const foundation::Failure&) {
        return std::nullopt;  // a damaged entry counts as none: the fresh list replaces it
    }
    for (App& app : list) app.physicalId = organizationId;
    return list;
}

void ApplicationListCache::store(AppsRepositoryService& repository, const std::string& hash,
                                 const std::vector<App>& list) const {
    repository.insertState(listKey_, record::write(list));
    repository.insertState(hashKey_, hash);
    // One read of the rows instead of one per app: a stored list may hold many.
    std::unordered_map<std::string, App> rows;
    for (App& row : repository.getAll()) rows.emplace(row.id, std::move(row));
    for (const App& app : list) {
        auto found = rows.find(app.id);
        if (found == rows.end()) {
            repository.insert(app);
            continue;
        }
        // Keep what the row caches (launch configuration, hash, status, idOpen).
        App row = found->second;
        row.physicalId = app.physicalId;
        row.name = app.name;
        row.logo = app.logo;
        row.url = app.url;
        row.category = app.category;
        repository.updateConfigurationApplication(row);
    }
}

std::string ApplicationListCache::hashText(const std::vector<App>& list) {
    return std::to_string(record::hash(list));
}

}  // namespace tarvo::appmanagement
