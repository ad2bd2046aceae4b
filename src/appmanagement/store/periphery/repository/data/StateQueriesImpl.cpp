/*
 * Reads and writes table state through the driver. Each write runs its statement and then
 * announces the one live list that the reads are built on; inside a transaction the driver holds
 * that announcement until the commit.
 */
#include "appmanagement/store/periphery/repository/data/StateQueriesImpl.hpp"

#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

namespace {

// A connection reuses a cached statement by key without comparing its SQL, so a number must stand
// for one text across everything that shares the driver.
enum StateStatement : int {
    kSelectState = 300,
    kInsertState,
    kUpdateState,
    kDeleteState,
};

// The read's label, which also names its live list.
const char* const kStateSelectLabel = "State:select";

}  // namespace

StateQueriesImpl::StateQueriesImpl(Database& database, std::shared_ptr<SqliteDriver> driver)
    : StateQueries(std::move(driver)),
      database_(database),
      select_(this->driver().liveQueries(kStateSelectLabel)) {}

StateRow StateQueries::readRow(SqlCursor& c) {
    return StateRow{c.requireString(0), c.requireString(1)};
}

QuerySource StateQueriesImpl::selectSource(const std::string& id) const {
    // The binder keeps its own copy of id, because the text is bound without a copy and the query
    // may run after this call returns.
    return querySourceOf(select_, kStateSelectLabel, sharedDriver(), kSelectState,
                         "SELECT *\nFROM state\nWHERE id = ?1", 1,
                         [id](SqlPreparedStatement& s) { s.bindString(1, id); });
}

void StateQueriesImpl::write(int key, const char* sql, int parameters, const SqlBinder& binder) {
    // A statement that fails throws here, so nothing is announced for it.
    driver().execute(key, sql, parameters, binder);
    driver().notifyQueries({select_.get()});
}

void StateQueriesImpl::insertState(const std::string& id, const std::string& data) {
    write(kInsertState,
          "INSERT OR REPLACE INTO state (\n"
          "    id,\n"
          "    data\n"
          ")\n"
          "VALUES (?1, ?2)",
          2, [&](SqlPreparedStatement& s) {
              s.bindString(1, id);
              s.bindString(2, data);
          });
}

void StateQueriesImpl::updateState(const std::string& data, const std::string& id) {
    write(kUpdateState, "UPDATE state\nSET data = ?1\nWHERE id = ?2", 2,
          [&](SqlPreparedStatement& s) {
              // Here data is ?1 and id is ?2, the reverse of the insert.
              s.bindString(1, data);
              s.bindString(2, id);
          });
}

void StateQueriesImpl::deleteState(const std::string& id) {
    // Deleting an id that has no row succeeds and is still announced.
    write(kDeleteState, "DELETE FROM state\nWHERE id = ?1", 1,
          [&](SqlPreparedStatement& s) { s.bindString(1, id); });
}

}  // namespace tarvo::appmanagement
