/*
 * Runs the select, insert, update and delete statements of table record through the driver. A read
 * is returned as a QuerySource and reaches the database only when its query is executed. A write
 * runs at once and then notifies the live list, which those queries join when they get listeners.
 */
#include "appmanagement/store/periphery/repository/data/RecordMAQueriesImpl.hpp"

#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

namespace {

enum RecordMAStatement : int {
    kSelectRecordMA = 200,
    kInsertRecordMA,
    kUpdateRecordMA,
    kDeleteRecordMA,
};

// A conflict on the primary key (idApp, id, userId, type) removes the old row, so a second insert
// with the same four values leaves one row with the new data and date.
const char* const kInsertRecordMASql =
    "INSERT OR REPLACE INTO record (\n"
    "    idApp,\n"
    "    userId,\n"
    "    id,\n"
    "    data,\n"
    "    type,\n"
    "    date\n"
    ")\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// The read's label, which also names its live list.
const char* const kSelectRecordMALabel = "RecordMA:selectRecordMA";

}  // namespace

// The parameter hides the driver() method and is already moved from when the list is fetched,
// hence this->driver().
RecordMAQueriesImpl::RecordMAQueriesImpl(Database& database, std::shared_ptr<SqliteDriver> driver)
    : RecordMAQueries(std::move(driver)),
      database_(database),
      selectRecordMA_(this->driver().liveQueries(kSelectRecordMALabel)) {}

Record RecordMAQueries::readRow(SqlCursor& c) {
    return Record{c.requireString(0), c.requireString(1), c.requireString(2),
                  c.requireString(3), c.requireString(4), c.requireLong(5)};
}

QuerySource RecordMAQueriesImpl::selectRecordMASource(const std::string& idApp,
                                                      const std::string& userId,
                                                      const std::string& type,
                                                      std::int64_t value) const {
    // The binder copies the arguments because it runs when the query is executed, when the
    // caller's references may be gone. Rows with equal dates come in no set order, and a value of
    // 0 yields none.
    return querySourceOf(selectRecordMA_, kSelectRecordMALabel, sharedDriver(), kSelectRecordMA,
                         "SELECT *\n"
                         "FROM record\n"
                         "WHERE idApp = ?1 AND userId = ?2 AND type = ?3\n"
                         "ORDER BY date DESC\n"
                         "LIMIT ?4",
                         4, [idApp, userId, type, value](SqlPreparedStatement& s) {
                             s.bindString(1, idApp);
                             s.bindString(2, userId);
                             s.bindString(3, type);
                             s.bindLong(4, value);
                         });
}

// If execute throws, no query is told. The number of changed rows is not looked at, so a delete
// that matches nothing still notifies.
void RecordMAQueriesImpl::write(int key, const char* sql, int parameters, const SqlBinder& binder) {
    driver().execute(key, sql, parameters, binder);
    driver().notifyQueries({selectRecordMA_.get()});
}

void RecordMAQueriesImpl::insertRecordMA(const std::string& idApp, const std::string& userId,
                                         const std::string& id, const std::string& data,
                                         const std::string& type, std::int64_t date) {
    write(kInsertRecordMA, kInsertRecordMASql, 6, [&](SqlPreparedStatement& s) {
        s.bindString(1, idApp);
        s.bindString(2, userId);
        s.bindString(3, id);
        s.bindString(4, data);
        s.bindString(5, type);
        s.bindLong(6, date);
    });
}

void RecordMAQueriesImpl::updateRecordMA(const std::string& id, const std::string& data,
                                         std::int64_t date, const std::string& idApp,
                                         const std::string& userId, const std::string& type) {
    // Placeholders number the SET values first and the filter after, so idApp is ?4 here but ?1 in
    // the insert. Five of the six are strings, so swapping two would still compile.
    write(kUpdateRecordMA,
          "UPDATE record\n"
          "SET id = ?1,\n"
          "data = ?2,\n"
          "date= ?3\n"
          "WHERE idApp = ?4 AND userId = ?5 AND type = ?6",
          6, [&](SqlPreparedStatement& s) {
              s.bindString(1, id);
              s.bindString(2, data);
              s.bindLong(3, date);
              s.bindString(4, idApp);
              s.bindString(5, userId);
              s.bindString(6, type);
          });
}

void RecordMAQueriesImpl::deleteRecordMA(const std::string& idApp, const std::string& userId,
                                         const std::string& id, const std::string& type) {
    // The four values are the full primary key, so at most one row goes.
    write(kDeleteRecordMA,
          "DELETE FROM record\n"
          "WHERE idApp = ?1 AND userId = ?2 AND id = ?3 AND type = ?4",
          4, [&](SqlPreparedStatement& s) {
              s.bindString(1, idApp);
              s.bindString(2, userId);
              s.bindString(3, id);
              s.bindString(4, type);
          });
}

}  // namespace tarvo::appmanagement
