#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "appmanagement/store/SqliteFile.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/WriterReports.hpp"

namespace tarvo::appmanagement {
namespace {

// The child: writes application, record and state number i (every fifth time in one
// transaction) and reports i on the pipe once all three are committed. Runs until killed.
[[noreturn]] void writeForever(const std::filesystem::path& base, int first, int report) {
    auto db = DBHelper(base).createDb();
    SQLiterAppsRepositoryService repo(db);
    for (int i = first;; ++i) {
        std::string n = std::to_string(i);
        App app("a" + n, "name " + n);
        app.physicalId = "org";
        RecordMA record("app");
        record.userId = "user";
        record.id = "r" + n;
        record.data = "data " + n;
        record.type = "1";
        record.date = i;
        auto writeAll = [&] {
            return repo.insert(app) && repo.insertRecordMA(record) &&
                   repo.insertState("s" + n, "v" + n);
        };
        bool ok = true;
        if (i % 5 == 0) {
            db->transaction([&] { ok = writeAll(); });
        } else {
            ok = writeAll();
        }
        if (!ok) ::_exit(3);
        n += "\n";
        if (::write(report, n.data(), n.size()) != static_cast<ssize_t>(n.size())) ::_exit(4);
    }
}

TEST(StoreCrash, KilledWriterLeavesAnIntactDatabaseWithEveryReportedWrite) {
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    std::mt19937 random(std::random_device{}());
    int next = 1;
    int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeForever(dir.path(), next, fds[1]);
        }
        ::close(fds[1]);
        // The random delay starts once the writer is under way, so a slow disk or a busy
        // machine still kills it in the middle of its writes.
        std::string reported = testing::firstReport(fds[0]);
        if (reported.find('\n') != std::string::npos)
            ::usleep(std::uniform_int_distribution<useconds_t>(1000, 40000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped with " << WEXITSTATUS(status);
        ASSERT_NE(reported.find('\n'), std::string::npos)
            << "round " << round << ": the writer reported no write within the bound";
        int committed = testing::lastReported(fds[0], std::move(reported), next - 1);
        ::close(fds[0]);

        // Opening recovers the write-ahead log; the file must then be intact and complete.
        ASSERT_NO_THROW(helper.createDb()) << "round " << round;
        tarvo::testing::SqliteFile file(helper.databasePath());
        ASSERT_EQ(file.value("PRAGMA integrity_check"), "ok") << "round " << round;
        std::string range = " BETWEEN 1 AND " + std::to_string(committed);
        EXPECT_EQ(file.value("SELECT count(*) FROM application WHERE "
                             "CAST(substr(id, 2) AS INTEGER)" +
                             range),
                  std::to_string(committed));
        EXPECT_EQ(file.value("SELECT count(*) FROM record WHERE date" + range),
                  std::to_string(committed));
        EXPECT_EQ(file.value("SELECT count(*) FROM state WHERE "
                             "CAST(substr(id, 2) AS INTEGER)" +
                             range + " AND data = 'v' || substr(id, 2)"),
                  std::to_string(committed));
        next = committed + 1;
        while (file.value("SELECT count(*) FROM state WHERE id = 's" + std::to_string(next) +
                          "'") == "1") {
            ++next;  // committed but killed before it was reported
        }
    }
    EXPECT_GT(next, rounds);  // every round got at least one write done
}

// Waits, at most 20 s, until a name with `mark` is created in the watched directory.
bool nameCreated(int watch, const std::string& mark) {
    alignas(inotify_event) char events[4096];
    pollfd ready{watch, POLLIN, 0};
    while (::poll(&ready, 1, 20000) == 1) {
        const ssize_t size = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::string(event->name).find(mark) != std::string::npos) {
                return true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

// A process killed while it builds a new database aside leaves no file at the name or the
// whole schema there, never a part, and the next open removes the temporary files it left.
// The kill comes at a random moment of up to 4 ms after the temporary file appears, so the
// rounds stop the build at its different points (building, flushing, linking, removing).
TEST(StoreCrash, KilledCreatorLeavesNoFileOrTheWholeSchemaAndNothingAfterTheNextOpen) {
    tarvo::testing::TempDirectory dir;
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        DBHelper helper(dir.path() / std::to_string(round));
        const auto directory = helper.databasePath().parent_path();
        std::filesystem::create_directories(directory);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, directory.c_str(), IN_CREATE), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                helper.createDb();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        const bool started = nameCreated(watch, ".new-");
        ::close(watch);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "no build aside began";
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the creator failed";

        if (std::filesystem::exists(helper.databasePath())) {
            tarvo::testing::SqliteFile file(helper.databasePath());
            EXPECT_EQ(file.value("PRAGMA user_version"), "1");
            EXPECT_EQ(file.value("PRAGMA integrity_check"), "ok");
            EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"), "8");
        }
        ASSERT_NO_THROW(helper.createDb()->stateQueries().insertState("k", "v"));
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
                << entry.path();
        }
    }
}

}  // namespace
}  // namespace tarvo::appmanagement
