#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "appmanagement/store/periphery/repository/data/SqlText.hpp"

struct sqlite3_stmt;

namespace tarvo::appmanagement {

// Binds the parameters of one prepared statement. Indexes are 1-based, as the ?N placeholders;
// an absent value binds SQL NULL. A failed bind throws a Failure.
//
// Texts are bound without a copy, so a bound text must stay alive and unchanged until the
// statement has run: a binder binds the arguments of the query call it serves, or values its
// own lambda holds, never a temporary of its own (binding one does not compile).
class SqlPreparedStatement {
  public:
    explicit SqlPreparedStatement(sqlite3_stmt* statement) : statement_(statement) {}
    SqlPreparedStatement(const SqlPreparedStatement&) = delete;
    SqlPreparedStatement& operator=(const SqlPreparedStatement&) = delete;

    void bindString(int index, SqlText value);
    template <class T>
        requires(!std::is_lvalue_reference_v<T> &&
                 (std::is_same_v<std::remove_cv_t<T>, std::string> ||
                  std::is_same_v<std::remove_cv_t<T>, std::optional<std::string>>))
    void bindString(int index, T&& temporary) = delete;
    void bindLong(int index, std::optional<std::int64_t> value);

  private:
    sqlite3_stmt* statement_;
};

// Binds a statement's parameters before it runs.
using SqlBinder = std::function<void(SqlPreparedStatement&)>;

}  // namespace tarvo::appmanagement
