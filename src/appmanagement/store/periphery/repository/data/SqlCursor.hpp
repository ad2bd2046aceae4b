#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct sqlite3_stmt;

namespace tarvo::appmanagement {

// The rows of one running statement. Valid only inside the callback that receives it.
class SqlCursor {
  public:
    explicit SqlCursor(sqlite3_stmt* statement) : statement_(statement) {}
    SqlCursor(const SqlCursor&) = delete;
    SqlCursor& operator=(const SqlCursor&) = delete;

    // Moves to the next row; false when there is none. A statement error throws a Failure.
    bool next();

    // Column values by 0-based index; absent for NULL.
    std::optional<std::string> getString(int index) const;
    std::optional<std::int64_t> getLong(int index) const;
    // The column's text assigned to `out` (whose buffer is reused); false, leaving `out` as it
    // was, for NULL.
    bool readString(int index, std::string& out) const;
    // The same for a column that must hold a value: a NULL throws as requireString does.
    void readRequiredString(int index, std::string& out) const;

    // The same, for columns that must hold a value: a NULL throws a null-value Failure that
    // names the column.
    std::string requireString(int index) const;
    std::int64_t requireLong(int index) const;

  private:
    [[noreturn]] void throwNull(int index) const;

    sqlite3_stmt* statement_;
};

// Reads the rows of a query while its statement runs.
using SqlCursorConsumer = std::function<void(SqlCursor&)>;

}  // namespace tarvo::appmanagement
