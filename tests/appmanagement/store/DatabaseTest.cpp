#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "appmanagement/store/SqliteFile.hpp"
#include "appmanagement/store/StoreFixture.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/configuration/DateMultiplatform.hpp"
#include "appmanagement/store/periphery/repository/data/DatabaseImpl.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteConnection.hpp"
#include "foundation/Failure.hpp"
#include "platform/ChildProcesses.hpp"
#include "platform/DurableFiles.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/ManualClock.hpp"

namespace tarvo::appmanagement {
namespace {

using platform::headless::ScopedLogCapture;
using Rows = std::vector<std::vector<std::string>>;

// The names in the database's directory.
std::set<std::string> namesBeside(const std::filesystem::path& file) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A missing file is built aside and linked into place; an empty file already at the name (what
// another SQLite client may leave) is created in place. Both end the same.
TEST(DBHelper, CreatesDirectoryFileSchemaAndVersion) {
    for (const bool emptyFileFirst : {false, true}) {
        SCOPED_TRACE(emptyFileFirst ? "empty file at the name" : "no file");
        tarvo::testing::TempDirectory dir;
        DBHelper helper(dir.path() / "missing" / "parents");
        if (emptyFileFirst) {
            std::filesystem::create_directories(helper.databasePath().parent_path());
            std::ofstream(helper.databasePath()).close();
        }
        auto db = helper.createDb();
        ASSERT_TRUE(db);
        EXPECT_EQ(helper.databasePath(),
                  dir.path() / "missing" / "parents" / "databases" / "appdbV3.db");
        ASSERT_TRUE(std::filesystem::exists(helper.databasePath()));
        // No name the creation used is left behind.
        EXPECT_EQ(namesBeside(helper.databasePath()),
                  (std::set<std::string>{"appdbV3.db", "appdbV3.db-shm", "appdbV3.db-wal"}));

        tarvo::testing::SqliteFile file(helper.databasePath());
        EXPECT_EQ(file.value("PRAGMA user_version"), "1");
        EXPECT_EQ(file.value("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(file.value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(file.rows("SELECT type, name, tbl_name FROM sqlite_master "
                            "WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"),
                  (Rows{{"table", "application", "application"},
                        {"table", "record", "record"},
                        {"table", "state", "state"},
                        {"index", "application_id", "application"},
                        {"index", "record_id", "record"},
                        {"index", "state_id", "application"},
                        {"table", "appListCache", "appListCache"},
                        {"index", "appListCache_latest", "appListCache"}}));
        EXPECT_EQ(file.rows("SELECT name, type, \"notnull\", dflt_value, pk "
                            "FROM pragma_table_info('application')")
                      .size(),
                  20u);
        EXPECT_EQ(file.rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('record')"),
                  (Rows{{"idApp", "TEXT", "1", "1"},
                        {"userId", "TEXT", "1", "3"},
                        {"id", "TEXT", "1", "2"},
                        {"data", "TEXT", "1", "0"},
                        {"type", "TEXT", "1", "4"},
                        {"date", "INTEGER", "1", "0"}}));
        // Written through the store, read by another connection: the store uses the file at
        // the name, not one it built aside.
        db->stateQueries().insertState("k", "v");
        EXPECT_EQ(file.value("SELECT data FROM state WHERE id = 'k'"), "v");
    }
}

// Openers racing on a missing file all end on the one file at the name: a file linked in later
// would leave the earlier openers writing to a file nobody finds again.
TEST(DBHelper, OpenersRacingOnANewFileShareIt) {
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    constexpr int kOpeners = 8;
    std::vector<std::shared_ptr<Database>> opened(kOpeners);
    std::vector<std::string> failures(kOpeners);
    {
        std::atomic<int> ready{0};
        std::vector<std::jthread> threads;
        for (int i = 0; i < kOpeners; ++i) {
            threads.emplace_back([&, i] {
                ready.fetch_add(1);
                while (ready.load() < kOpeners) std::this_thread::yield();
                try {
                    opened[i] = helper.createDb();
                    opened[i]->stateQueries().insertState("opener" + std::to_string(i), "v");
                } catch (const foundation::Failure& failure) {
                    failures[i] = failure.messageOrNull();
                }
            });
        }
    }
    tarvo::testing::SqliteFile file(helper.databasePath());
    for (int i = 0; i < kOpeners; ++i) {
        EXPECT_EQ(failures[i], "") << "opener " << i;
        EXPECT_EQ(file.value("SELECT data FROM state WHERE id = 'opener" + std::to_string(i) + "'"),
                  "v");
    }
    EXPECT_EQ(file.value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(namesBeside(helper.databasePath()),
              (std::set<std::string>{"appdbV3.db", "appdbV3.db-shm", "appdbV3.db-wal"}));
}

// What a crash in the middle of a build aside leaves (the file, and SQLite's log and index
// beside it) is removed by the next open, whether that builds the file or finds it, whatever pid
// the names carry: an ended process's, pid 1 (always running) or this process's. A build that is
// still going on keeps its file and what lies beside it, as do another file's names and names
// not of that form.
TEST(DBHelper, OpenRemovesWhatBuildsNoLongerGoingOnLeftBehind) {
    const std::string ended = std::to_string(tarvo::testing::endedProcess());
    const std::string self = std::to_string(::getpid());
    const std::set<std::string> leftovers{
        "appdbV3.db.new-" + ended + "-8142",
        "appdbV3.db.new-" + ended + "-8142-wal",
        "appdbV3.db.new-" + ended + "-77-shm",
        "appdbV3.db.new-1-5",
        "appdbV3.db.new-1-5-wal",
        "appdbV3.db.new-" + self + "-5",
    };
    const std::string building = "appdbV3.db.new-" + ended + "-9";
    const std::set<std::string> kept{
        building,
        building + "-wal",
        "other.db.new-" + ended + "-5",
        "appdbV3.db.new-" + ended,
        "appdbV3.db.new--" + ended + "-5",
        "appdbV3.db.new-x" + ended + "-5",
        "appdbV3.db.new-99999999999999999999-5",
        "appdbV3.db.old-" + ended + "-5",
    };
    for (const bool fileFirst : {false, true}) {
        SCOPED_TRACE(fileFirst ? "database already there" : "database missing");
        tarvo::testing::TempDirectory dir;
        DBHelper helper(dir.path());
        const auto directory = helper.databasePath().parent_path();
        std::filesystem::create_directories(directory);
        if (fileFirst) helper.createDb();
        const platform::HeldNewFile builder(directory / building);
        ASSERT_GE(builder.fd(), 0);
        for (const auto* names : {&leftovers, &kept}) {
            for (const auto& name : *names) {
                if (name != building) std::ofstream(directory / name) << "x";
            }
        }

        auto db = helper.createDb();
        db->stateQueries().insertState("k", "v");

        std::set<std::string> expected{"appdbV3.db", "appdbV3.db-shm", "appdbV3.db-wal"};
        expected.insert(kept.begin(), kept.end());
        EXPECT_EQ(namesBeside(helper.databasePath()), expected);
    }
}

TEST_F(StoreFixture, ReopeningVersionOneKeepsRowsAndSecondDatabaseSharesTheFile) {
    states().insertState("k", "v");
    auto second = helper_.createDb();
    ASSERT_NE(second.get(), db_.get());
    EXPECT_EQ(second->stateQueries().select("k")->executeAsOne().data, "v");
    second->stateQueries().insertState("k2", "w");
    EXPECT_EQ(states().select("k2")->executeAsOne().data, "w");
    EXPECT_EQ(file_.value("PRAGMA user_version"), "1");
}

// A file of an earlier build: version 1, no list-cache table, lists kept as state rows.
TEST(DBHelper, OpeningAddsTheListCacheTableOnceAndDropsListsKeptAsState) {
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    helper.createDb();
    tarvo::testing::SqliteFile file(helper.databasePath());
    const std::string schemaOfTheVersion =
        "SELECT type, name, sql FROM sqlite_master WHERE name != 'appListCache' ORDER BY rowid";
    const auto before = file.rows(schemaOfTheVersion);
    file.exec("DROP TABLE appListCache");
    file.exec("INSERT INTO state VALUES ('appList-3:ana@o', '[]'), ('defaultAppList-o', '[]'),"
              " ('appHash-3:ana@o', '1'), ('mine', 'kept')");

    helper.createDb();
    EXPECT_EQ(file.rows("SELECT id FROM state ORDER BY id"),
              (Rows{{"appHash-3:ana@o"}, {"mine"}}));
    EXPECT_EQ(file.rows(schemaOfTheVersion), before);
    EXPECT_EQ(file.value("PRAGMA user_version"), "1");

    // Only once: what a host stores under such an id later stays.
    file.exec("INSERT INTO state VALUES ('appList-x', 'host data')");
    helper.createDb();
    EXPECT_EQ(file.value("SELECT data FROM state WHERE id = 'appList-x'"), "host data");
}

// `latest` lies after each row's list text: without the index, finding the latest list reads
// every stored list's overflow pages, which with a large list made each refresh cost
// milliseconds.
TEST(DBHelper, AFileWithoutTheLatestIndexGetsItAndTheLatestListIsFoundThroughIt) {
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    helper.createDb();
    tarvo::testing::SqliteFile file(helper.databasePath());
    file.exec("DROP INDEX appListCache_latest");
    file.exec("INSERT INTO appListCache VALUES ('big', 'h', '[' || printf('%.*c', 200000, ' ') "
              "|| ']', 1), ('small', 'h', '[]', 2)");

    auto db = helper.createDb();
    EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_master WHERE name = 'appListCache_latest'"),
              "1");
    for (const char* query : {"SELECT max(latest) FROM appListCache",
                              "SELECT owner FROM appListCache ORDER BY latest DESC LIMIT 1"}) {
        SCOPED_TRACE(query);
        const auto plan = file.rows(std::string("EXPLAIN QUERY PLAN ") + query);
        ASSERT_FALSE(plan.empty());
        for (const auto& step : plan) {
            EXPECT_NE(step.back().find("appListCache_latest"), std::string::npos) << step.back();
        }
    }
    DatabaseImpl::of(db)->appListQueries().markLatest("big");
    EXPECT_EQ(file.value("SELECT owner FROM appListCache ORDER BY latest DESC LIMIT 1"), "big");
}

TEST(DBHelper, NewerVersionFailsWithMigrationLine) {
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    std::filesystem::create_directories(helper.databasePath().parent_path());
    // Private already: the narrowing line is not this test's.
    std::filesystem::permissions(helper.databasePath().parent_path(),
                                 std::filesystem::perms::owner_all);
    tarvo::testing::SqliteFile(helper.databasePath()).exec("PRAGMA user_version = 2");

    ScopedLogCapture log;
    try {
        helper.createDb();
        FAIL() << "opened a newer file";
    } catch (const foundation::Failure& failure) {
        EXPECT_EQ(failure.messageOrNull(), "Database version 2 newer than config version 1");
    }
    EXPECT_EQ(log->lines(), std::vector<std::string>{
                                "attempted to run migration and failed. closing connection."});
}

TEST(DBHelper, FailedCreationLeavesVersionZeroForTheNextOpen) {
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    std::filesystem::create_directories(helper.databasePath().parent_path());
    tarvo::testing::SqliteFile(helper.databasePath()).exec("CREATE TABLE application (x)");

    ScopedLogCapture log;
    EXPECT_THROW(helper.createDb(), foundation::Failure);
    tarvo::testing::SqliteFile file(helper.databasePath());
    EXPECT_EQ(file.value("PRAGMA user_version"), "0");
    EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_master WHERE name = 'record'"), "0");

    file.exec("DROP TABLE application");
    EXPECT_NO_THROW(helper.createDb());
    EXPECT_EQ(file.value("PRAGMA user_version"), "1");
}

// The rights of a file or directory for its owner, group and others (0755 and the like).
unsigned rightsOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 01000;  // no such file: matches no rights
    return info.st_mode & 0777;
}

// Lets every right through, so that a right we do not give ourselves would show.
class NoUmask {
  public:
    NoUmask() : previous_(::umask(0)) {}
    ~NoUmask() { ::umask(previous_); }
    NoUmask(const NoUmask&) = delete;
    NoUmask& operator=(const NoUmask&) = delete;

  private:
    mode_t previous_;
};

// State, favourites and recents are the user's: the directory is 0700 and every file SQLite
// makes there (the database, -wal, -shm, a rollback -journal) is 0600.
TEST(DBHelper, TheDatabaseDirectoryAndFilesAreTheOwnersAlone) {
    NoUmask noUmask;
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    const auto file = helper.databasePath();
    ScopedLogCapture log;
    auto db = helper.createDb();
    db->stateQueries().insertState("k", "v");
    EXPECT_EQ(rightsOf(file.parent_path()), 0700u);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(rightsOf(file.string() + suffix), 0600u) << suffix;
    }
    EXPECT_FALSE(log->contains("could be read by other users"));

    // A rollback journal takes the database file's rights: seen while its transaction is open.
    const auto other = dir.path() / "databases" / "rollback.db";
    SqliteConnection connection(other.string());
    connection.exec("PRAGMA journal_mode=DELETE; CREATE TABLE t (x); BEGIN; INSERT INTO t VALUES (1)");
    EXPECT_EQ(rightsOf(other.string() + "-journal"), 0600u);
    connection.exec("COMMIT");
    EXPECT_EQ(rightsOf(other), 0600u);
}

// A directory made before the rule is narrowed with its files, once, with one line.
TEST(DBHelper, AWiderDirectoryIsNarrowedOnceWithOneLine) {
    NoUmask noUmask;
    tarvo::testing::TempDirectory dir;
    DBHelper helper(dir.path());
    const auto file = helper.databasePath();
    // What an older version left: the same files with everyone's read rights.
    auto before = helper.createDb();
    before->stateQueries().insertState("k", "v");
    ::chmod(file.parent_path().c_str(), 0755);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        ASSERT_EQ(::chmod((file.string() + suffix).c_str(), 0644), 0) << suffix;
    }

    ScopedLogCapture log;
    auto after = helper.createDb();
    EXPECT_EQ(rightsOf(file.parent_path()), 0700u);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(rightsOf(file.string() + suffix), 0600u) << suffix;
    }
    const auto lines = log->lines();
    const auto narrowed = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("could be read by other users") != std::string::npos;
    });
    EXPECT_EQ(narrowed, 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(tarvo::testing::SqliteFile(file).value("SELECT data FROM state WHERE id = 'k'"), "v");

    log.log().clear();
    helper.createDb();
    EXPECT_FALSE(log->contains("could be read by other users"));
}

// The failure names the first directory that could not be made and the system's reason, not
// the database's directory with the error of the last step.
TEST(DBHelper, AnUnmakeableDirectoryIsNamedWithItsReason) {
    struct Case {
        const char* name;
        // Makes what stands in the way under `root`; answers the data directory to use and the
        // directory the failure must name.
        std::function<std::pair<std::filesystem::path, std::filesystem::path>(
            const std::filesystem::path& root)>
            arrange;
        const char* reason;
        bool permissionsBite = false;
    };
    const std::vector<Case> cases = {
        {"a parent that is a regular file",
         [](const std::filesystem::path& root) {
             std::ofstream(root / "file") << "not a directory";
             return std::pair{root / "file" / "data", root / "file" / "data"};
         },
         "Not a directory"},
        {"the data directory itself a regular file",
         [](const std::filesystem::path& root) {
             std::ofstream(root / "data") << "not a directory";
             return std::pair{root / "data", root / "data" / "databases"};
         },
         "Not a directory"},
        {"a parent the user cannot write",
         [](const std::filesystem::path& root) {
             std::filesystem::create_directory(root / "locked");
             ::chmod((root / "locked").c_str(), 0500);
             return std::pair{root / "locked" / "app" / "data", root / "locked" / "app"};
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root writes anywhere: the rights of a directory stop nobody there.
        if (c.permissionsBite && ::geteuid() == 0) continue;
        tarvo::testing::TempDirectory dir;
        const auto [data, named] = c.arrange(dir.path());
        try {
            DBHelper(data).createDb();
            ADD_FAILURE() << "made the database";
        } catch (const foundation::Failure& failure) {
            EXPECT_EQ(failure.messageOrNull(),
                      "Cannot create directory " + named.string() + ": " + c.reason);
        }
        ::chmod((dir.path() / "locked").c_str(), 0700);  // so that the directory can go
    }
}

TEST_F(StoreFixture, ColumnDefaultsApplyOnlyToOmittedColumns) {
    file_.exec("INSERT INTO application (id, physicalId, name, url) VALUES ('a', 'p', 'n', 'u')");
    file_.exec(
        "INSERT INTO application (id, physicalId, name, url, status, embedded, logo) "
        "VALUES ('b', 'p', 'n', 'u', NULL, NULL, NULL)");
    file_.exec(
        "INSERT INTO application (id, physicalId, name, url, embedded) "
        "VALUES ('c', 'p', 'n', 'u', 2)");

    auto a = apps().select("a")->executeAsOne();
    EXPECT_EQ(a.status, "close");
    EXPECT_EQ(a.embedded, false);
    EXPECT_EQ(a.logo, "");
    EXPECT_EQ(a.topBar, "");
    auto b = apps().select("b")->executeAsOne();
    EXPECT_EQ(b.status, std::nullopt);
    EXPECT_EQ(b.embedded, std::nullopt);
    EXPECT_EQ(b.logo, std::nullopt);
    EXPECT_EQ(apps().select("c")->executeAsOne().embedded, false);
}

// The count an open relies on to skip a second read of a row: reads leave it, every write
// moves it, a rolled-back transaction included.
TEST_F(StoreFixture, WritesMoveTheWriteCountAndReadsDoNot) {
    auto moved = [&](const std::function<void()>& step) {
        const auto before = db_->writes();
        step();
        return db_->writes() != before;
    };
    EXPECT_TRUE(moved([&] {
        apps().insertApplication("a", "", "A", false, "", "u", "", "", "", "", "", "");
    }));
    EXPECT_FALSE(moved([&] { apps().select("a")->executeAsOneOrNull(); }));
    EXPECT_FALSE(moved([&] { states().select("s")->executeAsOneOrNull(); }));
    EXPECT_TRUE(moved([&] { apps().addIdOpenApplication("X1", "onShow", "a"); }));
    EXPECT_TRUE(moved([&] {
        EXPECT_ANY_THROW(db_->transaction([] { throw std::runtime_error("rolled back"); }));
    }));
}

TEST(Rows, TextFormListsEveryPropertyOnItsOwnLine) {
    EXPECT_EQ((StateRow{"a", "b"}).text(), "State.Impl [\n  id: a\n  data: b\n]");
    EXPECT_EQ((Record{"app", "u", "1", "d", "2", -5}).text(),
              "Record.Impl [\n  idApp: app\n  userId: u\n  id: 1\n  data: d\n  type: 2\n"
              "  date: -5\n]");
    Application app;
    app.id = "i";
    app.physicalId = "p";
    app.name = "n";
    app.url = "u";
    app.status = "s";
    app.embedded = true;
    std::string text = app.text();
    EXPECT_EQ(text.rfind("Application.Impl [\n  id: i\n  physicalId: p\n  name: n\n  logo: null\n"
                         "  url: u\n  status: s\n  embedded: true\n  topBar: null\n",
                         0),
              0u);
    EXPECT_TRUE(text.ends_with("\n  hash: null\n  data: null\n]")) << text;
    EXPECT_EQ(StateRow({"a", "b"}), StateRow({"a", "b"}));
    EXPECT_NE(StateRow({"a", "b"}).hashCode(), StateRow({"b", "a"}).hashCode());
}

TEST(DateMultiplatform, WholeSecondsInMillisAndOneLinePerCall) {
    auto clock = std::make_shared<platform::headless::ManualClock>(1700000000789);
    DateMultiplatform date(clock);
    ScopedLogCapture log;
    EXPECT_EQ(date.getDate(), 1700000000000);
    EXPECT_EQ(date.getDate() % 1000, 0);
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"1700000000.789", "1700000000.789"}));
}

}  // namespace
}  // namespace tarvo::appmanagement
