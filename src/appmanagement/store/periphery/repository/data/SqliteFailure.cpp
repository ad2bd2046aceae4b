#include "appmanagement/store/periphery/repository/data/SqliteFailure.hpp"

#include <sqlite3.h>

namespace tarvo::appmanagement {

foundation::Failure sqliteFailure(sqlite3* db, int code) {
    // The connection's message is more precise than the code's generic text, but only when it
    // still describes this error.
    const char* text =
        db != nullptr && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return sqliteFailure(std::string(text));
}

foundation::Failure sqliteFailure(const std::string& message) {
    return foundation::Failure("SQLiteException", message);
}

}  // namespace tarvo::appmanagement
