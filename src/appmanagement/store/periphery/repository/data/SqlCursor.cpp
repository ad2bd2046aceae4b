#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"

#include <sqlite3.h>

#include "appmanagement/store/periphery/repository/data/SqliteFailure.hpp"

namespace tarvo::appmanagement {

bool SqlCursor::next() {
    int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw sqliteFailure(sqlite3_db_handle(statement_), code);
}

std::optional<std::string> SqlCursor::getString(int index) const {
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return std::nullopt;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    int size = sqlite3_column_bytes(statement_, index);
    if (text == nullptr) return std::string();
    return std::string(text, static_cast<std::size_t>(size));
}

bool SqlCursor::readString(int index, std::string& out) const {
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return false;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    const int size = sqlite3_column_bytes(statement_, index);
    if (text == nullptr) {
        out.clear();
    } else {
        out.assign(text, static_cast<std::size_t>(size));
    }
    return true;
}

std::optional<std::int64_t> SqlCursor::getLong(int index) const {
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement_, index);
}

std::string SqlCursor::requireString(int index) const {
    auto value = getString(index);
    if (!value) throwNull(index);
    return std::move(*value);
}

std::int64_t SqlCursor::requireLong(int index) const {
    auto value = getLong(index);
    if (!value) throwNull(index);
    return *value;
}

void SqlCursor::throwNull(int index) const {
    const char* name = sqlite3_column_name(statement_, index);
    throw foundation::Failure("NullValueException",
                              "Column '" + std::string(name ? name : "?") + "' is NULL");
}

}  // namespace tarvo::appmanagement
