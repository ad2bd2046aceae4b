#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appmanagement/model/core/domain/App.hpp"
#include "appmanagement/model/core/domain/ApplicationList.hpp"
#include "appmanagement/model/core/domain/RecordMA.hpp"
#include "foundation/SharedText.hpp"

namespace tarvo::appmanagement {

// An owner's cached application list: the backend's hash of it and the list's JSON text as
// the list topics answer it, shared with the answers that carry it, and what the log lines
// print of that text, worked out once for as long as the entry is kept.
struct CachedAppList {
    CachedAppList(std::string hash, std::string list)
        : hash(std::move(hash)), list(std::move(list)) {}
    CachedAppList(std::string hash, foundation::SharedText list)
        : hash(std::move(hash)), list(std::move(list)) {}

    std::string hash;
    foundation::SharedText list;  // always holds a text
    std::shared_ptr<ApplicationList::Printed> printed =
        std::make_shared<ApplicationList::Printed>();
};

// The catalogue's local store: applications, favourite and recent records, and plain state.
// Called from the main thread. No failure crosses it: a failed operation answers false, an
// empty list, an empty text or an application with an empty id. True means the statement ran,
// not that a row changed.
class AppsRepositoryService {
  public:
    AppsRepositoryService() = default;
    AppsRepositoryService(const AppsRepositoryService&) = delete;
    AppsRepositoryService& operator=(const AppsRepositoryService&) = delete;
    virtual ~AppsRepositoryService() = default;

    virtual bool deleteState(const std::string& id) = 0;
    // The data stored under `id`; the empty text when there is none.
    virtual std::string getState(const std::string& id) = 0;
    // Adds the entry or replaces its data.
    virtual bool insertState(const std::string& id, const std::string& data) = 0;

    virtual std::vector<App> getAll() = 0;
    // Stores the application's idOpen and status.
    virtual bool addIdOpen(const App& app) = 0;
    // Stores the application's cached launch configuration and listing fields; keeps embedded
    // and idOpen.
    virtual bool updateConfigurationApplication(const App& app) = 0;
    virtual std::vector<App> getAppsByStatus(const std::string& status) = 0;
    // The applications whose physicalId is `organizationId`.
    virtual std::vector<App> getAppsByOrganization(const std::string& organizationId) = 0;
    // Kept for callers of the port; touches nothing and answers true.
    virtual bool update(const App& app) = 0;
    // `delete`, which C++ reserves: touches nothing and answers true.
    virtual bool delete_(const std::string& id) = 0;
    // The stored application, or one whose id is empty.
    virtual App get(const std::string& id) = 0;
    // Stores the application, replacing a stored one with the same id whole (its cached
    // configuration and idOpen become empty).
    virtual bool insert(const App& app) = 0;
    // Stores an empty application with this id unless one is stored already.
    virtual bool insert(const std::string& id) = 0;
    virtual bool emptyApplications() = 0;
    virtual bool deleteApplicationById(const std::string& id) = 0;

    // The list caches, kept apart from the plain state: no state operation reaches them. An
    // owner is a text naming whose list it is. The owner's list, shared and read-only (the
    // store may keep it to answer again); null when none is stored.
    virtual std::shared_ptr<const CachedAppList> getAppList(const std::string& owner) = 0;
    // The owner's stored hash alone; none when nothing is stored.
    virtual std::optional<std::string> getAppListHash(const std::string& owner) = 0;
    // Adds or replaces the owner's list and makes it the latest.
    virtual bool insertAppList(const std::string& owner, const CachedAppList& list) = 0;
    // In one transaction: adds or replaces the owner's list, adds the rows of its apps that
    // are not stored, sets the listing fields (physicalId, name, logo, url, category) of those
    // that are (keeping what each row caches), and deletes the rows that no stored list names.
    // A failure rolls all of it back. `list.list` is `apps` written out: the list names their
    // ids.
    virtual bool storeAppList(const std::string& owner, const CachedAppList& list,
                              const std::vector<App>& apps) = 0;
    // Makes the owner's stored list the latest.
    virtual bool markAppListLatest(const std::string& owner) = 0;
    // The JSON text of the list stored or marked latest last; none when none is stored.
    virtual std::optional<std::string> getLatestAppList() = 0;
    // Deletes the applications that no cached list names.
    virtual bool deleteUnlistedApplications() = 0;

    // Adds the record or replaces the one with the same idApp, id, userId and type.
    virtual bool insertRecordMA(const RecordMA& record) = 0;
    virtual bool updateRecordMA(const RecordMA& record) = 0;
    virtual bool deleteRecordMA(const RecordMA& record) = 0;
    // The records of the app, user and type, newest first, at most `limit` (all when negative);
    // each with limit 0.
    virtual std::vector<RecordMA> selectRecordMA(const std::string& idApp,
                                                 const std::string& userId, const std::string& type,
                                                 std::int32_t limit) = 0;
};

}  // namespace tarvo::appmanagement
