#include "appmanagement/store/periphery/repository/data/SqlPreparedStatement.hpp"

#include <sqlite3.h>

#include "appmanagement/store/periphery/repository/data/SqliteFailure.hpp"

namespace tarvo::appmanagement {

namespace {

void check(sqlite3_stmt* statement, int code) {
    if (code != SQLITE_OK) throw sqliteFailure(sqlite3_db_handle(statement), code);
}

}  // namespace

void SqlPreparedStatement::bindString(int index, const std::optional<std::string>& value) {
    if (!value) {
        check(statement_, sqlite3_bind_null(statement_, index));
        return;
    }
    check(statement_, sqlite3_bind_text64(statement_, index, value->data(), value->size(),
                                          SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqlPreparedStatement::bindLong(int index, std::optional<std::int64_t> value) {
    check(statement_, value ? sqlite3_bind_int64(statement_, index, *value)
                            : sqlite3_bind_null(statement_, index));
}

}  // namespace tarvo::appmanagement
