#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "appmanagement/store/periphery/repository/data/Schema.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteConnection.hpp"
#include "foundation/Failure.hpp"
#include "foundation/MadeFailure.hpp"
#include "platform/DurableFiles.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

// After the database's name, the temporary names' mark; the process's id follows it.
constexpr char kAsideMark[] = ".new-";

}  // namespace

// Keyed by the file's canonical path: a second driver's write must move the count a reader of
// the first one checks, and tell the listeners watching through the first.
std::shared_ptr<SqliteDriver::FileShare> SqliteDriver::shareOf(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<FileShare>> shares;
    std::error_code error;
    std::string key = std::filesystem::weakly_canonical(path, error).string();
    if (error) key = path;
    std::lock_guard lock(mutex);
    std::erase_if(shares, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = shares[key];
    auto share = slot.lock();
    if (!share) {
        share = std::make_shared<FileShare>();
        slot = share;
    }
    return share;
}

std::shared_ptr<LiveQueryList> SqliteDriver::liveQueries(const std::string& name) {
    std::lock_guard lock(file_->mutex);
    auto& list = file_->lists[name];
    if (!list) list = std::make_shared<LiveQueryList>();
    return list;
}

std::shared_ptr<SqliteDriver> SqliteDriver::open(const std::string& path, const Schema& schema) {
    // A build aside that a crash interrupted left its temporary files, which nobody reads.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(path, error);
    if (!error) {
        platform::removeAbandonedFiles(file.parent_path(), file.filename().string() + kAsideMark);
    }
    // An opener that found no file may have linked a new one, or opened the one another opener
    // linked; either way the name may not be durable yet.
    const bool nameNew = !std::filesystem::exists(path, error) && !error;
    if (nameNew) createAside(path, schema);
    std::shared_ptr<SqliteDriver> driver(new SqliteDriver());
    driver->file_ = shareOf(path);
    driver->transactionConnection_ = std::make_unique<SqliteConnection>(path);
    driver->transactionConnection_->exec("PRAGMA journal_mode=WAL");
    try {
        // The version is read inside the write transaction, so two processes opening a new
        // file at once do not both create the tables.
        driver->transaction([&] { driver->bringToVersion(schema); });
    } catch (...) {
        platform::printError("attempted to run migration and failed. closing connection.");
        throw;
    }
    driver->statementConnection_ = std::make_unique<SqliteConnection>(path);
    // On a file built aside the version step above wrote nothing (it found the version and
    // every table in place); the writes from here on first flush the directory.
    if (nameNew) {
        driver->unflushedDirectory_ = std::filesystem::path(path).parent_path();
        if (driver->unflushedDirectory_.empty()) driver->unflushedDirectory_ = ".";
        driver->nameFlushOwed_.store(true);
    }
    return driver;
}

void SqliteDriver::createAside(const std::string& path, const Schema& schema) {
    std::uint64_t tag = 0;
    sqlite3_randomness(sizeof tag, &tag);
    const std::string temp =
        path + kAsideMark + std::to_string(::getpid()) + "-" + std::to_string(tag);
    // Held from before SQLite opens it until its name is removed, so that no sweep takes it
    // for a crashed build's. The lock is flock's, which SQLite's own (fcntl) locks on the file
    // neither meet nor release. A sweep of this process that opens the file while it is built
    // and closes it again drops SQLite's locks on it, but no other connection ever opens it.
    const platform::HeldNewFile held(temp);
    if (held.fd() < 0) return;  // the open below creates the file in place
    try {
        {
            std::shared_ptr<SqliteDriver> scratch(new SqliteDriver());
            scratch->transactionConnection_ = std::make_unique<SqliteConnection>(temp);
            auto& connection = *scratch->transactionConnection_;
            // Nobody else sees this file until it is whole and flushed, so it needs neither a
            // journal nor syncs of its own.
            connection.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
            scratch->transaction([&] { scratch->bringToVersion(schema); });
            // Marks the file for write-ahead logging, which the open then finds already set.
            connection.exec("PRAGMA journal_mode=WAL");
        }
        if (platform::syncFile(temp)) platform::linkNewFile(temp, path);
    } catch (...) {
        // The open below creates the file in place and reports what fails there.
    }
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
}

void SqliteDriver::awaitDurableName() {
    if (!nameFlushOwed_.load()) return;
    // Writers arriving together wait for the one flush.
    std::call_once(nameFlushed_, [this] { platform::syncDirectory(unflushedDirectory_); });
    nameFlushOwed_.store(false);
}

void SqliteDriver::bringToVersion(const Schema& schema) {
    auto& connection = *transactionConnection_;
    std::int64_t version = connection.queryLong("PRAGMA user_version;");
    std::int64_t target = schema.version();
    if (version > target) {
        throw foundation::madeFailure("IllegalStateException",
                                      "Database version {} newer than config version {}", version,
                                      target);
    }
    if (version != target) {
        if (version == 0) {
            schema.create(*this);
        } else {
            schema.migrate(*this, version, target);
        }
        connection.exec("PRAGMA user_version = " + std::to_string(target));
    }
    schema.addOwnTables(*this);
}

SqliteDriver::~SqliteDriver() = default;

// Adds one to the count of writes when it goes out of scope, however the write ended.
class SqliteDriver::WriteEnd {
  public:
    explicit WriteEnd(std::atomic<std::uint64_t>& writes) : writes_(writes) {}
    ~WriteEnd() { writes_.fetch_add(1); }
    WriteEnd(const WriteEnd&) = delete;
    WriteEnd& operator=(const WriteEnd&) = delete;

  private:
    std::atomic<std::uint64_t>& writes_;
};

template <class Work>
void SqliteDriver::onConnection(Work&& work) {
    if (inTransaction()) {
        work(*transactionConnection_);  // its lock is held by the transaction
        return;
    }
    auto& connection = statementConnection_ ? *statementConnection_ : *transactionConnection_;
    std::lock_guard lock(connection.mutex());
    work(connection);
}

void SqliteDriver::execute(std::optional<int> key, std::string_view sql, int /*parameters*/,
                           const SqlBinder& binder) {
    // Counted after the statement, even a failed one (it may have written some of its rows):
    // a count taken before a read then differs from one taken after the write.
    awaitDurableName();
    const WriteEnd ended(file_->writes);
    onConnection([&](SqliteConnection& c) { c.execute(key, sql, binder); });
}

void SqliteDriver::executeQuery(std::optional<int> key, std::string_view sql, int /*parameters*/,
                                const SqlBinder& binder, const SqlCursorConsumer& consumer) {
    onConnection([&](SqliteConnection& c) { c.executeQuery(key, sql, binder, consumer); });
}

void SqliteDriver::transaction(const std::function<void()>& body) {
    if (inTransaction()) {
        body();
        return;
    }
    awaitDurableName();
    std::vector<const LiveQueryList*> committed;
    {
        // Counted after the commit or the rollback: a write inside the transaction counted
        // before a reader's count became visible only later.
        const WriteEnd ended(file_->writes);
        auto& connection = *transactionConnection_;
        std::lock_guard lock(connection.mutex());
        // IMMEDIATE takes the write lock up front, under the busy time-out, instead of
        // failing at the first write when another connection wrote in between.
        connection.exec("BEGIN IMMEDIATE");
        transactionThread_.store(std::this_thread::get_id());
        pending_.clear();
        auto leave = [&] { transactionThread_.store(std::thread::id()); };
        try {
            body();
            connection.exec("COMMIT");
        } catch (...) {
            try {
                connection.exec("ROLLBACK");
            } catch (...) {
                // SQLite may have rolled back already; the body's failure is the one to report.
            }
            pending_.clear();
            leave();
            throw;
        }
        committed.swap(pending_);
        leave();
    }
    // Listeners run outside the lock, so they may read or write again.
    for (const auto* list : committed) list->notifyAll();
}

void SqliteDriver::notifyQueries(std::initializer_list<const LiveQueryList*> lists) {
    if (inTransaction()) {
        for (const auto* list : lists) {
            if (std::find(pending_.begin(), pending_.end(), list) == pending_.end()) {
                pending_.push_back(list);
            }
        }
        return;
    }
    for (const auto* list : lists) list->notifyAll();
}

}  // namespace tarvo::appmanagement
