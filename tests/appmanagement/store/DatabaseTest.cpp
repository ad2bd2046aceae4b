#include <gtest/gtest.h>

#include <filesystem>

#include "appmanagement/store/SqliteFile.hpp"
#include "appmanagement/store/StoreFixture.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/configuration/DateMultiplatform.hpp"
#include "foundation/Failure.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/ManualClock.hpp"

namespace tarvo::appmanagement {
namespace {

using platform::headless::ScopedLogCapture;
using Rows = std::vector<std::vector<std::string>>;

TEST(DBHelper, CreatesDirectoryFileSchemaAndVersion) {
    testing::TempDirectory dir;
    DBHelper helper(dir.path() / "missing" / "parents");
    auto db = helper.createDb();
    ASSERT_TRUE(db);
    EXPECT_EQ(helper.databasePath(),
              dir.path() / "missing" / "parents" / "databases" / "appdbV3.db");
    ASSERT_TRUE(std::filesystem::exists(helper.databasePath()));

    testing::SqliteFile file(helper.databasePath());
    EXPECT_EQ(file.value("PRAGMA user_version"), "1");
    EXPECT_EQ(file.value("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(file.rows("SELECT type, name, tbl_name FROM sqlite_master "
                        "WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"),
              (Rows{{"table", "application", "application"},
                    {"table", "record", "record"},
                    {"table", "state", "state"},
                    {"index", "application_id", "application"},
                    {"index", "record_id", "record"},
                    {"index", "state_id", "application"},
                    {"table", "appListCache", "appListCache"}}));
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
    testing::TempDirectory dir;
    DBHelper helper(dir.path());
    helper.createDb();
    testing::SqliteFile file(helper.databasePath());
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

TEST(DBHelper, NewerVersionFailsWithMigrationLine) {
    testing::TempDirectory dir;
    DBHelper helper(dir.path());
    std::filesystem::create_directories(helper.databasePath().parent_path());
    testing::SqliteFile(helper.databasePath()).exec("PRAGMA user_version = 2");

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
    testing::TempDirectory dir;
    DBHelper helper(dir.path());
    std::filesystem::create_directories(helper.databasePath().parent_path());
    testing::SqliteFile(helper.databasePath()).exec("CREATE TABLE application (x)");

    ScopedLogCapture log;
    EXPECT_THROW(helper.createDb(), foundation::Failure);
    testing::SqliteFile file(helper.databasePath());
    EXPECT_EQ(file.value("PRAGMA user_version"), "0");
    EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_master WHERE name = 'record'"), "0");

    file.exec("DROP TABLE application");
    EXPECT_NO_THROW(helper.createDb());
    EXPECT_EQ(file.value("PRAGMA user_version"), "1");
}

TEST(DBHelper, UnwritableBaseFails) {
    testing::TempDirectory dir;
    std::filesystem::path blocker = dir.path() / "file";
    testing::SqliteFile{blocker};  // a regular file where a directory is needed
    EXPECT_THROW(DBHelper(blocker).createDb(), foundation::Failure);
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
