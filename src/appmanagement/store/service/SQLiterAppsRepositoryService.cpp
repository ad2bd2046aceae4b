#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"

#include <string_view>
#include <unordered_set>
#include <utility>

#include "appmanagement/model/adapter/State.hpp"
#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

// Runs `body`; on any failure writes the two lines and answers `fallback`. A read that found
// no row reports a state that is expected (no state kept yet, an app not stored), so its lines
// are info; every other failure's are errors.
template <class Result, class Body>
Result guarded(std::string_view operation, Result fallback, Body&& body) {
    try {
        return body();
    } catch (...) {
        auto failure = foundation::Failure::fromCurrentException();
        const auto level = isNoRow(failure) ? platform::LogLevel::info : platform::LogLevel::error;
        platform::printLine(level, "SQLiterAppsRepositoryService: {}, Error DB",
                            platform::shown(operation));
        platform::printLine(level, "{}", platform::messageOf(failure));
        return fallback;
    }
}

// A row read straight into a default App, each text assigned in place: no column travels as a value
// of its own. id, physicalId, name and url must hold a value; a NULL in an optional column
// (only a writer outside the library can store one) reads as the field's default: it must not
// cost the caller the whole list.
void readApp(SqlCursor& c, App& app) {
    c.readRequiredString(kIdColumn, app.id);
    c.readRequiredString(kPhysicalIdColumn, app.physicalId);
    c.readRequiredString(kNameColumn, app.name);
    c.readRequiredString(kUrlColumn, app.url);
    app.embedded = c.getLong(kEmbeddedColumn).value_or(0) == 1;
    app.installed = true;  // not stored
    const std::pair<ApplicationColumn, std::string App::*> texts[] = {
        {kLogoColumn, &App::logo},
        {kStatusColumn, &App::status},
        {kTopBarColumn, &App::topBar},
        {kTabBarColumn, &App::tabBar},
        {kExposedFunctionalitiesColumn, &App::exposedFunctionalities},
        {kProfileInformationColumn, &App::profileInformation},
        {kResourceAccessColumn, &App::resourceAccess},
        {kApplicationRelatedColumn, &App::applicationRelated},
        {kFunctionalAccessColumn, &App::functionalAccess},
        {kIdOpenColumn, &App::idOpen},
        {kIconColumn, &App::icon},
        {kIconMimeColumn, &App::iconMime},
        {kCategoryColumn, &App::category},
        {kHashColumn, &App::hash},
        {kDataColumn, &App::data},
    };
    for (const auto& [column, field] : texts) c.readString(column, app.*field);
}

RecordMA toRecordMA(Record&& row) {
    RecordMA record(std::move(row.idApp));
    record.userId = std::move(row.userId);
    record.id = std::move(row.id);
    record.data = std::move(row.data);
    record.type = std::move(row.type);
    record.date = row.date;
    return record;  // limit stays 0: it is not stored
}

// insertApplication or upsertListedApplication: the columns an insert names, from `app`.
template <class Write>
void writeRow(ApplicationQueriesImpl& queries, Write write, const App& app) {
    (queries.*write)(app.id, app.physicalId, app.name, app.embedded, app.logo, app.url,
                     app.status, app.icon, app.iconMime, app.category, app.hash, app.data);
}

void insertApplication(ApplicationQueriesImpl& queries, const App& app) {
    writeRow(queries, &ApplicationQueriesImpl::insertApplication, app);
}

}  // namespace

SQLiterAppsRepositoryService::SQLiterAppsRepositoryService(std::shared_ptr<Database> database)
    : database_(DatabaseImpl::of(std::move(database))) {}

bool SQLiterAppsRepositoryService::deleteState(const std::string& id) {
    return guarded("deleteState", false, [&] {
        database_->stateQueries().deleteState(id);
        return true;
    });
}

std::string SQLiterAppsRepositoryService::getState(const std::string& id) {
    return guarded("getState", State("", "").data,
                   [&] { return database_->stateQueries().select(id)->executeAsOne().data; });
}

bool SQLiterAppsRepositoryService::insertState(const std::string& id, const std::string& data) {
    return guarded("insertState", false, [&] {
        database_->stateQueries().insertState(id, data);
        return true;
    });
}

std::vector<App> SQLiterAppsRepositoryService::getAll() {
    return guarded("getAll", std::vector<App>(), [&] {
        return database_->applicationQueries().selectAllRows<App>(readApp)->executeAsList();
    });
}

bool SQLiterAppsRepositoryService::addIdOpen(const App& app) {
    return guarded("addIdOpen", false, [&] {
        database_->applicationQueries().addIdOpenApplication(app.idOpen, app.status, app.id);
        return true;
    });
}

bool SQLiterAppsRepositoryService::updateConfigurationApplication(const App& app) {
    return guarded("updateConfigurationApplication", false, [&] {
        database_->applicationQueries().updateConfigurationApplication(
            app.topBar, app.tabBar, app.exposedFunctionalities, app.profileInformation,
            app.resourceAccess, app.applicationRelated, app.functionalAccess, app.status, app.hash,
            app.icon, app.iconMime, app.data, app.physicalId, app.logo, app.name, app.url,
            app.category, app.hash, app.id);
        return true;
    });
}

std::vector<App> SQLiterAppsRepositoryService::getAppsByStatus(const std::string& status) {
    return guarded("getAppsByStatus", std::vector<App>(), [&] {
        return database_->applicationQueries()
            .selectByStatusRows<App>(status, readApp)
            ->executeAsList();
    });
}

std::vector<App> SQLiterAppsRepositoryService::getAppsByOrganization(
    const std::string& organizationId) {
    return guarded("getAppsByOrganization", std::vector<App>(), [&] {
        return database_->applicationQueries()
            .selectByOrganizationRows<App>(organizationId, readApp)
            ->executeAsList();
    });
}

bool SQLiterAppsRepositoryService::update(const App& /*app*/) {
    return true;
}

bool SQLiterAppsRepositoryService::delete_(const std::string& /*id*/) {
    return true;
}

// Every write of the catalogue's tables goes through a driver, which counts them. The count is
// taken before the read it vouches for: a write that ends during the read moves it past.
App SQLiterAppsRepositoryService::get(const std::string& id) {
    const std::uint64_t writes = database_->writes();
    if (auto row = recentRows_.find(id, writes)) return std::move(*row);
    return guarded("get", App("", ""), [&] {
        App row = database_->applicationQueries().selectRows<App>(id, readApp)->executeAsOne();
        // Inside a transaction the read sees writes not committed yet: nobody else may.
        if (!database_->inTransaction()) recentRows_.keep(id, row, writes);
        return row;
    });
}

bool SQLiterAppsRepositoryService::insert(const App& app) {
    return guarded("insert", false, [&] {
        insertApplication(database_->applicationQueries(), app);
        return true;
    });
}

bool SQLiterAppsRepositoryService::insert(const std::string& id) {
    // Called after an installation: an application cached already keeps its row, which a
    // replacing insert would empty (name, url, configuration, idOpen).
    return guarded("insert by id", false, [&] {
        auto& queries = database_->applicationQueries();
        queries.transaction([&] {
            if (!queries.select(id)->executeAsOneOrNull()) insertApplication(queries, App(id, ""));
        });
        return true;
    });
}

bool SQLiterAppsRepositoryService::emptyApplications() {
    return guarded("emptyApplications", false, [&] {
        database_->applicationQueries().emptyApplications();
        return true;
    });
}

bool SQLiterAppsRepositoryService::deleteApplicationById(const std::string& id) {
    return guarded("deleteApplicationById", false, [&] {
        database_->applicationQueries().deleteApplicationById(id);
        return true;
    });
}

// Counted as `get` counts its rows.
std::shared_ptr<const CachedAppList> SQLiterAppsRepositoryService::getAppList(
    const std::string& owner) {
    const std::uint64_t writes = database_->writes();
    if (auto list = lastAppList_.find(owner, writes)) return list;
    return guarded("getAppList", std::shared_ptr<const CachedAppList>(), [&] {
        std::shared_ptr<const CachedAppList> found;
        if (auto row = database_->appListQueries().select(owner)->executeAsOneOrNull()) {
            found = std::make_shared<const CachedAppList>(
                CachedAppList{std::move(row->hash), std::move(row->list)});
            if (!database_->inTransaction()) lastAppList_.keep(owner, found, writes);
        }
        return found;
    });
}

std::optional<std::string> SQLiterAppsRepositoryService::getAppListHash(const std::string& owner) {
    return guarded("getAppListHash", std::optional<std::string>(), [&] {
        return database_->appListQueries().selectHash(owner)->executeAsOneOrNull();
    });
}

bool SQLiterAppsRepositoryService::insertAppList(const std::string& owner,
                                                 const CachedAppList& list) {
    return guarded("insertAppList", false, [&] {
        database_->appListQueries().insertAppList(owner, list.hash, *list.list);
        return true;
    });
}

bool SQLiterAppsRepositoryService::storeAppList(const std::string& owner,
                                                const CachedAppList& list,
                                                const std::vector<App>& apps) {
    return guarded("storeAppList", false, [&] {
        // One commit for the whole list: one sync of the file instead of one per app.
        database_->transaction([&] {
            database_->appListQueries().insertAppList(owner, list.hash, *list.list);
            auto& applications = database_->applicationQueries();
            for (const App& app : apps) {
                writeRow(applications, &ApplicationQueriesImpl::upsertListedApplication, app);
            }
            // The list's text is its apps written out: their ids are the ones it names.
            std::unordered_set<std::string_view> listed;
            listed.reserve(apps.size());
            for (const App& app : apps) listed.insert(app.id);
            applications.deleteUnlistedApplications(
                owner, [&](std::string_view id) { return listed.contains(id); });
        });
        return true;
    });
}

bool SQLiterAppsRepositoryService::markAppListLatest(const std::string& owner) {
    return guarded("markAppListLatest", false, [&] {
        // Only the lists' order changes: the list read last stays good.
        const std::uint64_t before = database_->writes();
        database_->appListQueries().markLatest(owner);
        lastAppList_.carry(before, database_->writes());
        return true;
    });
}

std::optional<std::string> SQLiterAppsRepositoryService::getLatestAppList() {
    return guarded("getLatestAppList", std::optional<std::string>(), [&] {
        std::optional<std::string> list;
        if (auto row = database_->appListQueries().selectLatest()->executeAsOneOrNull()) {
            list = row->list;
        }
        return list;
    });
}

bool SQLiterAppsRepositoryService::deleteUnlistedApplications() {
    return guarded("deleteUnlistedApplications", false, [&] {
        database_->applicationQueries().deleteUnlistedApplications();
        return true;
    });
}

bool SQLiterAppsRepositoryService::insertRecordMA(const RecordMA& r) {
    return guarded("insertRecordMA", false, [&] {
        database_->recordMAQueries().insertRecordMA(r.idApp, r.userId, r.id, r.data, r.type,
                                                    r.date);
        return true;
    });
}

bool SQLiterAppsRepositoryService::updateRecordMA(const RecordMA& r) {
    return guarded("updateRecordMA", false, [&] {
        database_->recordMAQueries().updateRecordMA(r.id, r.data, r.date, r.idApp, r.userId,
                                                    r.type);
        return true;
    });
}

bool SQLiterAppsRepositoryService::deleteRecordMA(const RecordMA& r) {
    return guarded("deleteRecordMA", false, [&] {
        database_->recordMAQueries().deleteRecordMA(r.idApp, r.userId, r.id, r.type);
        return true;
    });
}

std::vector<RecordMA> SQLiterAppsRepositoryService::selectRecordMA(const std::string& idApp,
                                                                   const std::string& userId,
                                                                   const std::string& type,
                                                                   std::int32_t limit) {
    return guarded("selectRecordMA", std::vector<RecordMA>(), [&] {
        // The row type, not a mapper: the host's mapper reads are templates of the public face,
        // whose instantiations here would be exported with it.
        std::vector<Record> rows = database_->recordMAQueries()
                                       .selectRecordMA(idApp, userId, type, limit)
                                       ->executeAsList();
        std::vector<RecordMA> records;
        records.reserve(rows.size());
        for (Record& row : rows) records.push_back(toRecordMA(std::move(row)));
        return records;
    });
}

}  // namespace tarvo::appmanagement
