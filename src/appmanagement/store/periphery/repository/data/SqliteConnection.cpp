#include "appmanagement/store/periphery/repository/data/SqliteConnection.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "appmanagement/store/periphery/repository/data/SqliteFailure.hpp"
#include "foundation/MadeFailure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// A statement borrowed for one run: the cached one for its key when it is free, otherwise a
// fresh one (a nested run under the same key must not reset the outer one's rows).
class SqliteConnection::Lease {
  public:
    Lease(SqliteConnection& connection, std::optional<int> key, std::string_view sql) {
        if (key) {
            auto& cached = connection.statements_[*key];
            if (cached.statement == nullptr) cached.statement = connection.prepare(sql, true);
            if (!cached.inUse) {
                cached.inUse = true;
                cached_ = &cached;
                statement_ = cached.statement;
                return;
            }
        }
        statement_ = connection.prepare(sql, false);
    }
    ~Lease() {
        if (cached_ != nullptr) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
            cached_->inUse = false;
        } else {
            sqlite3_finalize(statement_);
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    sqlite3_stmt* get() const { return statement_; }

  private:
    sqlite3_stmt* statement_ = nullptr;
    CachedStatement* cached_ = nullptr;
};

namespace {

// SQLite makes a database file 0644 (less the umask), and its -wal, -shm and -journal files take
// the database file's rights. A file made first with 0600 keeps all of them to their owner.
void createPrivately(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.starts_with("file:")) return;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // When it cannot be made here, the open below reports why.
    if (fd >= 0) ::close(fd);
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    createPrivately(path);
    int code =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // SQLite's words, as sqliteFailure shows them; the path is the host's.
        auto failure = foundation::madeFailure(
            "SQLiteException", "Cannot open database {}: {}", path,
            platform::shown(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code)));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw failure;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMillis);
    // The schema writes its text defaults in double quotes; builds that turn off
    // double-quoted string literals would otherwise reject it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
}

SqliteConnection::~SqliteConnection() {
    for (auto& [key, cached] : statements_) sqlite3_finalize(cached.statement);
    sqlite3_close_v2(db_);
}

sqlite3_stmt* SqliteConnection::prepare(std::string_view sql, bool persistent) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                  persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    if (code != SQLITE_OK) throw sqliteFailure(db_, code);
    if (statement == nullptr) {
        throw foundation::madeFailure("SQLiteException", "Empty statement: {}",
                                      platform::shown(sql));
    }
    return statement;
}

void SqliteConnection::execute(std::optional<int> key, std::string_view sql,
                               const SqlBinder& binder) {
    Lease lease(*this, key, sql);
    SqlPreparedStatement prepared(lease.get());
    if (binder) binder(prepared);
    int code;
    while ((code = sqlite3_step(lease.get())) == SQLITE_ROW) {
    }
    if (code != SQLITE_DONE) throw sqliteFailure(db_, code);
}

void SqliteConnection::executeQuery(std::optional<int> key, std::string_view sql,
                                    const SqlBinder& binder, const SqlCursorConsumer& consumer) {
    Lease lease(*this, key, sql);
    SqlPreparedStatement prepared(lease.get());
    if (binder) binder(prepared);
    SqlCursor cursor(lease.get());
    consumer(cursor);
}

void SqliteConnection::exec(const std::string& sql) {
    char* error = nullptr;
    int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        throw sqliteFailure(message);
    }
}

std::int64_t SqliteConnection::queryLong(const std::string& sql) {
    std::int64_t value = 0;
    executeQuery(std::nullopt, sql, {}, [&](SqlCursor& cursor) {
        if (cursor.next()) value = cursor.getLong(0).value_or(0);
    });
    return value;
}

}  // namespace tarvo::appmanagement
