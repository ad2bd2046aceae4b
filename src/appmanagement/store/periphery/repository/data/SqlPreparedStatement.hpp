#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3_stmt;

namespace tarvo::appmanagement {

// A text argument of a statement, or NULL, as a view of the caller's text: passing one copies
// nothing. It is only good for the length of the call it is passed to; never keep one.
class SqlText {
  public:
    SqlText(std::nullopt_t) {}
    SqlText(const char* text) : text_(text), null_(false) {}
    SqlText(std::string_view text) : text_(text), null_(false) {}
    SqlText(const std::string& text) : text_(text), null_(false) {}
    SqlText(const std::optional<std::string>& text)
        : text_(text ? std::string_view(*text) : std::string_view()), null_(!text) {}

    bool isNull() const { return null_; }
    std::string_view view() const { return text_; }

  private:
    std::string_view text_;
    bool null_ = true;
};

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
