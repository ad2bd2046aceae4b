#pragma once

#include <string_view>

#include "foundation/Failure.hpp"

struct sqlite3;

namespace tarvo::appmanagement {

// The Failure thrown for an error code of SQLite: its type is "SQLiteException" and its
// message SQLite's own text for the error (for example "UNIQUE constraint failed: ..."),
// which log lines show.
foundation::Failure sqliteFailure(sqlite3* db, int code);
foundation::Failure sqliteFailure(std::string_view message);

}  // namespace tarvo::appmanagement
