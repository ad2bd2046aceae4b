#include "appmanagement/catalogue/core/userhistory/ApplicationListCache.hpp"

#include <unordered_map>

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

namespace {

std::optional<std::vector<App>> readList(const std::string& json) {
    try {
        return record::read<std::vector<App>>(json, record::Mode::Lenient);
    } catch (const foundation::Failure&) {
        return std::nullopt;  // a damaged entry counts as none: the fresh list replaces it
    }
}

}  // namespace

// The kind goes first and the user id's length before it, so no pair of ids can spell
// another owner's key.
ApplicationListCache ApplicationListCache::ofUser(const std::string& userId,
                                                  const std::string& organizationId) {
    return ApplicationListCache("user:" + std::to_string(userId.size()) + ":" + userId + "@" +
                                organizationId);
}

ApplicationListCache ApplicationListCache::ofDefault(const std::string& organizationId) {
    return ApplicationListCache("default:" + organizationId);
}

std::optional<CachedAppList> ApplicationListCache::stored(
    AppsRepositoryService& repository) const {
    return repository.getAppList(owner_);
}

std::optional<std::vector<App>> ApplicationListCache::listOf(const CachedAppList& stored,
                                                            const std::string& organizationId) {
    auto list = readList(stored.list);
    if (list) {
        for (App& app : *list) app.physicalId = organizationId;
    }
    return list;
}

void ApplicationListCache::store(AppsRepositoryService& repository,
                                 const AppsTransformationService& writer, const std::string& hash,
                                 const std::vector<App>& list) const {
    repository.insertAppList(owner_, CachedAppList{hash, writer.appListToJson(list)});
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
    repository.deleteUnlistedApplications();
}

void ApplicationListCache::confirm(AppsRepositoryService& repository) const {
    repository.markAppListLatest(owner_);
}

std::optional<std::unordered_set<std::string>> ApplicationListCache::latestListedIds(
    AppsRepositoryService& repository) {
    const auto latest = repository.getLatestAppList();
    if (!latest) return std::nullopt;
    std::unordered_set<std::string> ids;
    if (auto list = readList(*latest)) {
        for (const App& app : *list) ids.insert(app.id);
    }
    return ids;
}

std::string ApplicationListCache::hashText(const std::vector<App>& list) {
    return std::to_string(record::hash(list));
}

}  // namespace tarvo::appmanagement
