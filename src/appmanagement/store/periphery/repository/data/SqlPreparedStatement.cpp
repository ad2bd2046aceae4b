/*
 * Binds one parameter at a time to an SQLite statement, turning an absent value into SQL NULL and
 * a refused bind into a thrown Failure.
 */
#include "appmanagement/store/periphery/repository/data/SqlPreparedStatement.hpp"

#include <sqlite3.h>

#include "appmanagement/store/periphery/repository/data/SqliteFailure.hpp"

namespace tarvo::appmanagement {

namespace {

void check(sqlite3_stmt* statement, int code) {
    // The connection is recovered from the statement, so that sqliteFailure can prefer its message
    // to the code's generic text.
    if (code != SQLITE_OK) throw sqliteFailure(sqlite3_db_handle(statement), code);
}

}  // namespace

void SqlPreparedStatement::bindString(int index, SqlText value) {
    if (value.isNull()) {
        check(statement_, sqlite3_bind_null(statement_, index));
        return;
    }
    // An empty view may have no data pointer, which SQLite would take for NULL.
    const char* data = value.view().data() != nullptr ? value.view().data() : "";
    // The size is given in bytes, so the view needs no terminating zero.
    check(statement_, sqlite3_bind_text64(statement_, index, data, value.view().size(),
                                          SQLITE_STATIC, SQLITE_UTF8));
}

void SqlPreparedStatement::bindLong(int index, std::optional<std::int64_t> value) {
    check(statement_, value ? sqlite3_bind_int64(statement_, index, *value)
                            : sqlite3_bind_null(statement_, index));
}

}  // namespace tarvo::appmanagement
