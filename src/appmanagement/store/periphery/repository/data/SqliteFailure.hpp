#pragma once

#include <string>

#include "foundation/Failure.hpp"

struct sqlite3;

namespace tarvo::appmanagement {

// The Failure thrown for an error code of SQLite: its type is "SQLiteException" and its
// message SQLite's own text for the error (for example "UNIQUE constraint failed: ...").
foundation::Failure sqliteFailure(sqlite3* db, int code);
foundation::Failure sqliteFailure(const std::string& message);

}  // namespace tarvo::appmanagement
