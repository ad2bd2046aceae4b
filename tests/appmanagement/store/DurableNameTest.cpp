// A new database's name is made durable (its directory flushed) before the first write, not in
// the open. This program's own fsync stands in for the C library's and can hold a directory's
// flush, to show what waits for it; a program of its own, as it replaces fsync for all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "appmanagement/store/SqliteFile.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "platform/TempDirectory.hpp"

namespace {

// What the stand-in saw of directory flushes, under its mutex.
struct DirectoryFlushes {
    std::mutex mutex;
    std::condition_variable changed;
    bool holdNext = false;  // the next directory flush waits for `writeDone`, at most 500 ms
    bool writeDone = false;
    bool flushed = false;
};

DirectoryFlushes& flushes() {
    static DirectoryFlushes state;
    return state;
}

}  // namespace

extern "C" int fsync(int fd) {
    struct stat status {};
    const bool directory = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    auto& state = flushes();
    if (directory) {
        std::unique_lock lock(state.mutex);
        if (state.holdNext) {
            state.holdNext = false;
            // A write that waits for this flush cannot end first, and the bound ends the hold;
            // one that does not wait ends it at once.
            state.changed.wait_for(lock, std::chrono::milliseconds(500),
                                   [&] { return state.writeDone; });
        }
    }
    const int result = static_cast<int>(::syscall(SYS_fsync, fd));
    if (directory) {
        std::lock_guard lock(state.mutex);
        state.flushed = true;
    }
    return result;
}

namespace tarvo::appmanagement {
namespace {

bool directoryFlushed() {
    std::lock_guard lock(flushes().mutex);
    return flushes().flushed;
}

TEST(DurableName, OpenAndReadsGoWithoutTheDirectoryFlushAndTheFirstWriteWaitsForIt) {
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    {
        std::lock_guard lock(flushes().mutex);
        // Fresh, whatever ran before in this process.
        flushes().flushed = false;
        flushes().writeDone = false;
        flushes().holdNext = true;
    }

    auto db = helper.createDb();
    EXPECT_FALSE(directoryFlushed()) << "the open flushed the directory";
    EXPECT_EQ(db->stateQueries().select("k")->executeAsOneOrNull(), std::nullopt);
    EXPECT_FALSE(directoryFlushed()) << "a read flushed the directory";

    bool flushedWhenWritten = false;
    std::thread writer([&] {
        db->stateQueries().insertState("k", "v");
        std::lock_guard lock(flushes().mutex);
        flushedWhenWritten = flushes().flushed;
        flushes().writeDone = true;
        flushes().changed.notify_all();
    });
    writer.join();

    EXPECT_TRUE(flushedWhenWritten) << "a write ended before the name was durable";
    EXPECT_EQ(tarvo::testing::SqliteFile(helper.databasePath()).value("SELECT data FROM state"), "v");
}

}  // namespace
}  // namespace tarvo::appmanagement
