/*
 * Runs the SQL behind the stored application lists. Reads are handed out as query sources tied to
 * the shared `select_`; both writes go through write(), which executes and then notifies it, so a
 * change to one owner also reaches queries on other owners and on the latest list. Recency is a
 * counter in the `latest` column, raised past the current maximum.
 */
#include "appmanagement/store/periphery/repository/data/AppListQueriesImpl.hpp"

#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

namespace {

// Each SQL text has its own key, 400 to 404, passed to the driver with it.
enum AppListStatement : int {
    kSelectAppList = 400,
    kSelectLatest,
    kInsertAppList,
    kMarkLatest,
    kSelectHash,
};

}  // namespace

// `latest` orders the lists by when each was stored or marked last.
const char* AppListQueries::createStatement() {
    return "CREATE TABLE IF NOT EXISTS appListCache (\n"
           "    owner TEXT PRIMARY KEY NOT NULL,\n"
           "    hash TEXT NOT NULL,\n"
           "    list TEXT NOT NULL,\n"
           "    latest INTEGER NOT NULL\n"
           ")";
}

const char* AppListQueries::createLatestIndexStatement() {
    return "CREATE INDEX IF NOT EXISTS appListCache_latest ON appListCache(latest)";
}

AppListQueriesImpl::AppListQueriesImpl(std::shared_ptr<SqliteDriver> driver)
    : AppListQueries(std::move(driver)) {}

QuerySource AppListQueriesImpl::selectSource(const std::string& owner) const {
    // The binder copies `owner` because the returned source outlives this call. The columns must
    // stay in the order owner, hash, list, which map() reads as 0, 1 and 2.
    return querySourceOf(select_, "AppList:select", sharedDriver(), kSelectAppList,
                         "SELECT owner, hash, list\nFROM appListCache\nWHERE owner = ?1", 1,
                         [owner](SqlPreparedStatement& s) { s.bindString(1, owner); });
}

QuerySource AppListQueriesImpl::selectHashSource(const std::string& owner) const {
    return querySourceOf(select_, "AppList:selectHash", sharedDriver(), kSelectHash,
                         "SELECT hash\nFROM appListCache\nWHERE owner = ?1", 1,
                         [owner](SqlPreparedStatement& s) { s.bindString(1, owner); });
}

QuerySource AppListQueriesImpl::selectLatestSource() const {
    return querySourceOf(select_, "AppList:selectLatest", sharedDriver(), kSelectLatest,
                         "SELECT owner, hash, list\nFROM appListCache\n"
                         "ORDER BY latest DESC\nLIMIT 1",
                         0, {});
}

void AppListQueriesImpl::write(int key, const char* sql, int parameters,
                               const SqlBinder& binder) {
    driver().execute(key, sql, parameters, binder);
    // Comes after execute, so a statement that throws notifies nobody. A mark that changes no row
    // still notifies.
    driver().notifyQueries({select_.get()});
}

void AppListQueriesImpl::insertAppList(const std::string& owner, const std::string& hash,
                                       const std::string& list) {
    // On an empty table max is NULL and coalesce makes the first value 1. With 1 and 2 stored, the
    // next store gets 3, even when it replaces a row.
    write(kInsertAppList,
          "INSERT OR REPLACE INTO appListCache (owner, hash, list, latest)\n"
          "VALUES (?1, ?2, ?3, (SELECT coalesce(max(latest), 0) + 1 FROM appListCache))",
          3, [&](SqlPreparedStatement& s) {
              s.bindString(1, owner);
              s.bindString(2, hash);
              s.bindString(3, list);
          });
}

void AppListQueriesImpl::markLatest(const std::string& owner) {
    // With values 1, 2 and 3, marking 2 makes it 4, while marking 3 changes nothing, as 3 < 3 is
    // false. No coalesce is needed: a matching row means the table is not empty.
    write(kMarkLatest,
          "UPDATE appListCache\n"
          "SET latest = (SELECT max(latest) + 1 FROM appListCache)\n"
          "WHERE owner = ?1 AND latest < (SELECT max(latest) FROM appListCache)",
          1, [&](SqlPreparedStatement& s) { s.bindString(1, owner); });
}

}  // namespace tarvo::appmanagement
