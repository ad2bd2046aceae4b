#include "appmanagement/store/periphery/repository/data/Schema.hpp"

#include <string>

#include "appmanagement/store/periphery/repository/data/AppListQueries.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

namespace {

// Double-quoted defaults are text literals for SQLite (the connection allows them in DDL).
const char* const kCreateStatements[] = {
    "CREATE TABLE application (\n"
    "    id TEXT PRIMARY KEY NOT NULL,\n"
    "    physicalId TEXT NOT NULL,\n"
    "    name TEXT NOT NULL,\n"
    "    logo TEXT DEFAULT \"\",\n"
    "    url TEXT NOT NULL,\n"
    "    status TEXT DEFAULT \"close\",\n"
    "    embedded INTEGER DEFAULT 0,\n"
    "\n"
    "    topBar TEXT DEFAULT \"\",\n"
    "    tabBar TEXT DEFAULT \"\",\n"
    "    exposedFunctionalities TEXT DEFAULT \"\",\n"
    "    profileInformation TEXT DEFAULT \"\",\n"
    "    resourceAccess TEXT DEFAULT \"\",\n"
    "    applicationRelated TEXT DEFAULT \"\",\n"
    "    functionalAccess TEXT DEFAULT \"\",\n"
    "\n"
    "    idOpen TEXT DEFAULT \"\",\n"
    "    icon TEXT DEFAULT \"\",\n"
    "    iconMime TEXT DEFAULT \"\",\n"
    "    category TEXT DEFAULT \"\",\n"
    "    hash TEXT DEFAULT \"\",\n"
    "    data TEXT DEFAULT \"\"\n"
    ")",
    "CREATE TABLE record (\n"
    "    idApp TEXT NOT NULL,\n"
    "    userId TEXT NOT NULL,\n"
    "    id TEXT NOT NULL,\n"
    "    data TEXT NOT NULL,\n"
    "    type TEXT NOT NULL,\n"
    "    date INTEGER NOT NULL,\n"
    "    PRIMARY KEY (idApp, id, userId, type)\n"
    ")",
    "CREATE TABLE state (\n"
    "    id TEXT PRIMARY KEY NOT NULL,\n"
    "    data TEXT NOT NULL\n"
    ")",
    "CREATE INDEX application_id ON application(id)",
    "CREATE INDEX record_id ON record(idApp, userId, type)",
    // Lies on application(id) like the first index; files in the field have it so.
    "CREATE INDEX state_id ON application(id)",
};

}  // namespace

const Schema& Schema::instance() {
    static const Schema schema;
    return schema;
}

std::span<const char* const> Schema::createStatements() const { return kCreateStatements; }

void Schema::create(SqliteDriver& driver) const {
    for (const char* statement : createStatements()) {
        driver.execute(std::nullopt, statement, 0);
    }
}

void Schema::migrate(SqliteDriver& /*driver*/, std::int64_t /*oldVersion*/,
                     std::int64_t /*newVersion*/) const {}

void Schema::addOwnTables(SqliteDriver& driver) const {
    bool listCacheExists = false;
    driver.executeQuery(
        std::nullopt, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", 1,
        [](SqlPreparedStatement& s) { s.bindString(1, AppListQueries::kTable); },
        [&](SqlCursor& c) { listCacheExists = c.next() && c.requireLong(0) > 0; });
    if (!listCacheExists) {
        driver.execute(std::nullopt, AppListQueries::createStatement(), 0);
        // Earlier builds kept the lists in the state table, where the state topics reach them.
        driver.execute(
            std::nullopt,
            "DELETE FROM state WHERE id GLOB 'appList-*' OR id GLOB 'defaultAppList-*'", 0);
    }
    // Files made before the index get it on their next open.
    driver.execute(std::nullopt, AppListQueries::createLatestIndexStatement(), 0);
}

}  // namespace tarvo::appmanagement
