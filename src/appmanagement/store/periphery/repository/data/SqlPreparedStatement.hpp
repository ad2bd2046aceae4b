#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct sqlite3_stmt;

namespace tarvo::appmanagement {

// Binds the parameters of one prepared statement. Indexes are 1-based, as the ?N placeholders;
// an absent value binds SQL NULL. A failed bind throws a Failure.
class SqlPreparedStatement {
  public:
    explicit SqlPreparedStatement(sqlite3_stmt* statement) : statement_(statement) {}
    SqlPreparedStatement(const SqlPreparedStatement&) = delete;
    SqlPreparedStatement& operator=(const SqlPreparedStatement&) = delete;

    void bindString(int index, const std::optional<std::string>& value);
    void bindLong(int index, std::optional<std::int64_t> value);

  private:
    sqlite3_stmt* statement_;
};

// Binds a statement's parameters before it runs.
using SqlBinder = std::function<void(SqlPreparedStatement&)>;

}  // namespace tarvo::appmanagement
