#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"

#include <sqlite3.h>

#include "appmanagement/store/periphery/repository/data/SqliteFailure.hpp"
#include "foundation/MadeFailure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

bool SqlCursor::next() {
    int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw sqliteFailure(sqlite3_db_handle(statement_), code);
}

std::optional<std::string> SqlCursor::getString(int index) const {
    std::optional<std::string> value(std::in_place);
    if (!readString(index, *value)) value.reset();
    return value;
}

// The text is asked for first: its pointer is NULL only for a NULL (or a value SQLite could not
// turn into text), so the column's type is looked up only then, not for every value read.
bool SqlCursor::readString(int index, std::string& out) const {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    if (text == nullptr) {
        if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return false;
        out.clear();
        return true;
    }
    out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
    return true;
}

void SqlCursor::readRequiredString(int index, std::string& out) const {
    if (!readString(index, out)) throwNull(index);
}

std::optional<std::int64_t> SqlCursor::getLong(int index) const {
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement_, index);
}

std::string SqlCursor::requireString(int index) const {
    std::string value;
    readRequiredString(index, value);
    return value;
}

std::int64_t SqlCursor::requireLong(int index) const {
    auto value = getLong(index);
    if (!value) throwNull(index);
    return *value;
}

void SqlCursor::throwNull(int index) const {
    const char* name = sqlite3_column_name(statement_, index);
    throw foundation::madeFailure("NullValueException", "Column '{}' is NULL",
                                  platform::shown(name ? name : "?"));
}

}  // namespace tarvo::appmanagement
