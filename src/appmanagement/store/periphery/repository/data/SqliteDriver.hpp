#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"
#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"
#include "appmanagement/store/periphery/repository/data/SqlPreparedStatement.hpp"

namespace tarvo::appmanagement {

class Schema;
class SqliteConnection;

// The database file behind the query groups, over two connections: one runs transactions,
// the other every statement outside a transaction. Each connection serves one caller at a
// time; SQLite's busy time-out covers other connections to the file. Never closed while a
// query group or query object still holds it.
class SqliteDriver {
  public:
    // Opens (creating) the file in write-ahead-log mode and brings its schema to the
    // schema's version. Throws a Failure; on a failed version step it first writes
    // "attempted to run migration and failed. closing connection.". A missing file is built
    // beside its name and linked into place whole, schema and all (see createAside).
    static std::shared_ptr<SqliteDriver> open(const std::string& path, const Schema& schema);

    ~SqliteDriver();
    SqliteDriver(const SqliteDriver&) = delete;
    SqliteDriver& operator=(const SqliteDriver&) = delete;

    // Runs a statement that returns no rows. A key lets the prepared statement be reused by
    // later calls with the same key; `parameters` is the number of ?N placeholders.
    void execute(std::optional<int> key, std::string_view sql, int parameters,
                 const SqlBinder& binder = {});
    // Runs a statement that returns rows; the cursor is valid inside `consumer` only.
    void executeQuery(std::optional<int> key, std::string_view sql, int parameters,
                      const SqlBinder& binder, const SqlCursorConsumer& consumer);

    // Runs `body` in one transaction: committed when it returns, rolled back when it throws
    // (the exception then propagates). A transaction inside another one of the same thread
    // joins it.
    void transaction(const std::function<void()>& body);

    // Announces that the lists' queries may have changed: at once, or at the commit of the
    // calling thread's transaction (dropped when it rolls back).
    void notifyQueries(std::initializer_list<const LiveQueryList*> lists);

    // The live list named `name` ("Application:selectAll") of the file: every driver of this
    // process open on the same file hands out the same one, so a write through one driver tells
    // the query objects watched through another.
    std::shared_ptr<LiveQueryList> liveQueries(const std::string& name);

    // How many statements that write, and transactions, have ended on the file through the
    // drivers of this process, counted once each has ended (failed or not); every driver open
    // on the same file shares the count. Equal counts taken at two moments mean nothing was
    // written through this process in between: a row read after the first is still current.
    std::uint64_t writes() const { return file_->writes.load(); }

    // Whether the calling thread runs a transaction here (its reads see its uncommitted writes).
    bool inTransaction() const { return transactionThread_.load() == std::this_thread::get_id(); }

  private:
    class WriteEnd;
    // What the drivers of this process open on one file share.
    struct FileShare {
        std::atomic<std::uint64_t> writes{0};
        std::mutex mutex;
        std::map<std::string, std::shared_ptr<LiveQueryList>> lists;
    };

    static std::shared_ptr<FileShare> shareOf(const std::string& path);

    SqliteDriver() = default;

    // Creating a file in place costs seven disk syncs (SQLite's switch of a new file to
    // write-ahead logging goes through a rollback journal, then the log's first commit), which
    // is most of a first start-up on a real disk. Instead the file is built under a temporary
    // name beside `path` without syncs, flushed once and linked to `path` unless another
    // process created it meanwhile: a crash leaves no file or the whole schema, never a part.
    // The temporary name ("<path>.new-<pid>-<random>") is removed either way; one a crash left
    // is removed by a later open, once no builder holds it (platform::HeldNewFile). Any failure
    // leaves the file missing, for the ordinary open to create it in place and report what fails.
    //
    // The directory is not flushed here: that waits on the disk about as long as the file's
    // own flush, and nothing before the first write needs the name to survive a crash (a crash
    // leaves no file, rebuilt at the next open, or the whole flushed one). Instead the driver
    // of an open that found no file flushes the directory before its first write
    // (awaitDurableName), so no commit can outlive a crash that loses the name it was made
    // under. Other processes that open the file meanwhile have SQLite flush the directory at
    // their log's first sync, as they always had.
    static void createAside(const std::string& path, const Schema& schema);
    void awaitDurableName();
    // Creates, migrates or keeps the schema inside the running transaction; throws a Failure
    // for a file newer than the schema.
    void bringToVersion(const Schema& schema);

    template <class Work>
    void onConnection(Work&& work);

    std::unique_ptr<SqliteConnection> transactionConnection_;
    std::unique_ptr<SqliteConnection> statementConnection_;
    std::atomic<std::thread::id> transactionThread_{};
    std::shared_ptr<FileShare> file_ = std::make_shared<FileShare>();
    // Set before the driver is shared when the open found no file: the directory whose flush
    // the first write makes.
    std::filesystem::path unflushedDirectory_;
    std::once_flag nameFlushed_;
    std::atomic<bool> nameFlushOwed_{false};
    // Touched only by the thread that owns the running transaction.
    std::vector<const LiveQueryList*> pending_;
};

}  // namespace tarvo::appmanagement
