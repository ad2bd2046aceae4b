#include "appmanagement/store/periphery/repository/data/SqliteFailure.hpp"

#include <sqlite3.h>

#include "foundation/MadeFailure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

foundation::Failure sqliteFailure(sqlite3* db, int code) {
    // The connection's message is more precise than the code's generic text, but only when it
    // still describes this error.
    const char* text =
        db != nullptr && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return sqliteFailure(text);
}

// SQLite's words name its error and the library's own tables, columns and statements; a
// statement's bound values never appear in them.
foundation::Failure sqliteFailure(std::string_view message) {
    return foundation::madeFailure("SQLiteException", "{}", platform::shown(message));
}

}  // namespace tarvo::appmanagement
