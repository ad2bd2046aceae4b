#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"
#include "appmanagement/store/periphery/repository/data/SqlPreparedStatement.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvo::appmanagement {

// One open SQLite connection with its prepared statements kept under integer keys.
// Not thread-safe by itself: the caller holds mutex() while it uses the connection.
class SqliteConnection {
  public:
    static constexpr int kBusyTimeoutMillis = 2500;

    // Opens the file read-write, creating it when absent. Throws a Failure.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs a statement that returns no rows. With a key, the prepared statement is kept and
    // reused by later calls with the same key.
    void execute(std::optional<int> key, std::string_view sql, const SqlBinder& binder);
    // Runs a statement that returns rows and hands its cursor to `consumer`.
    void executeQuery(std::optional<int> key, std::string_view sql, const SqlBinder& binder,
                      const SqlCursorConsumer& consumer);
    // Runs one or more statements without parameters (pragmas, BEGIN, COMMIT).
    void exec(const std::string& sql);
    // The first column of the first row of a statement without parameters.
    std::int64_t queryLong(const std::string& sql);

    // Recursive, so a mapper may run another query while it reads rows.
    std::recursive_mutex& mutex() { return mutex_; }

  private:
    class Lease;
    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    sqlite3_stmt* prepare(std::string_view sql, bool persistent);

    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    std::unordered_map<int, CachedStatement> statements_;
};

}  // namespace tarvo::appmanagement
