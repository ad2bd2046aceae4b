#include "appmanagement/catalogue/core/userhistory/ApplicationListCache.hpp"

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

std::shared_ptr<const CachedAppList> ApplicationListCache::stored(
    AppsRepositoryService& repository) const {
    return repository.getAppList(owner_);
}

std::string ApplicationListCache::storedHash(AppsRepositoryService& repository) const {
    return repository.getAppListHash(owner_).value_or("");
}

// Only the list writer stores these texts, so the text is the answer as the writer would write
// the list again: it is not read per request. Reading it would cost many times the answer
// itself; a text that is not even an array counts as none, and the fresh list replaces it.
std::optional<ApplicationList> ApplicationListCache::listOf(
    std::shared_ptr<const CachedAppList> stored, const std::string& organizationId) {
    const std::string& text = *stored->list;
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    return ApplicationList::ofText(stored->list, organizationId, stored->printed);  // shared
}

foundation::SharedText ApplicationListCache::store(AppsRepositoryService& repository,
                                                   const AppsTransformationService& writer,
                                                   const std::string& hash,
                                                   const std::vector<App>& list) const {
    CachedAppList entry{hash, writer.appListToJson(list)};
    repository.storeAppList(owner_, entry, list);
    return entry.list;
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

std::string ApplicationListCache::hashText(const ApplicationList& list) {
    return std::to_string(list.recordsHash());
}

}  // namespace tarvo::appmanagement
