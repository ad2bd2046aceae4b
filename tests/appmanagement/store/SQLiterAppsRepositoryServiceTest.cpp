/*
 * Drives the repository service over a real database file and checks both its answers and what it
 * logs. Failures inside SQLite come back as false, an empty value or an empty list, with two log
 * lines: the operation's name, then the error. Writes go through the service, while the fixture's
 * direct access to the file changes or reads rows behind it. That second path shows when a row or
 * a list is answered from memory, and which rows a stored list keeps or removes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

#include "appmanagement/store/StoreFixture.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"
#include "foundation/record/Record.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::appmanagement {
namespace {

using platform::headless::ScopedLogCapture;
using Lines = std::vector<std::string>;

class RepositoryTest : public StoreFixture {
  protected:
    // An application as a list would bring it, with the configuration fields left empty. Its hash
    // h0 and status closed differ from those configured() sets, so a test can tell which write a
    // stored value came from.
    static App app(const std::string& id, const std::string& org = "org") {
        App a(id, "name-" + id);
        a.physicalId = org;
        a.logo = "logo";
        a.url = "https://" + id;
        a.status = "closed";
        a.category = "cat";
        a.hash = "h0";
        return a;
    }
    // Takes its argument by value and returns the filled copy, so the caller's application stays
    // as it was.
    static App configured(App a) {
        a.topBar = "{top}";
        a.tabBar = "{tab}";
        a.exposedFunctionalities = "[exp]";
        a.profileInformation = "{prof}";
        a.resourceAccess = "[res]";
        a.applicationRelated = "[rel]";
        a.functionalAccess = "[fun]";
        a.icon = "icon";
        a.iconMime = "image/png";
        a.hash = "h1";
        a.data = "ZGF0YQ==";
        a.status = "onShow";
        return a;
    }
    static RecordMA record(const std::string& id, std::int64_t date,
                           const std::string& type = "1") {
        RecordMA r("app");
        r.userId = "user";
        r.id = id;
        r.data = "data-" + id;
        r.type = type;
        r.date = date;
        // Set to show that the limit is not stored: a record read back has 0 here.
        r.limit = 7;
        return r;
    }
    // Lists ids in the order the service returns them, for the one application and user that
    // record() uses.
    std::vector<std::string> recordIds(std::int32_t limit, const std::string& type = "1") {
        std::vector<std::string> out;
        for (const auto& r : repo_.selectRecordMA("app", "user", type, limit)) out.push_back(r.id);
        return out;
    }

    SQLiterAppsRepositoryService repo_{db_};
};

TEST_F(RepositoryTest, StateRoundTripAndMissingState) {
    ScopedLogCapture log;
    EXPECT_TRUE(repo_.insertState("hash", "123"));
    EXPECT_TRUE(repo_.insertState("hash", "456"));
    EXPECT_EQ(repo_.getState("hash"), "456");
    EXPECT_TRUE(repo_.deleteState("hash"));
    // Deleting a state that is no longer there still answers true and logs nothing.
    EXPECT_TRUE(repo_.deleteState("hash"));
    EXPECT_TRUE(log->lines().empty());

    EXPECT_EQ(repo_.getState("hash"), "");
    auto lines = log->lines();
    // Asserted, not just expected, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "SQLiterAppsRepositoryService: getState, Error DB");
    // The second line is the query's own message, which names the statement that found no row.
    EXPECT_NE(lines[1].find("State:select"), std::string::npos) << lines[1];
    // No state kept yet is an expected state, not a fault.
    for (const auto& [level, text] : log->entries()) {
        EXPECT_EQ(level, platform::LogLevel::info) << text;
    }
}

TEST_F(RepositoryTest, GetOfMissingAppAnswersTheEmptyApplication) {
    ScopedLogCapture log;
    App empty = repo_.get("nope");
    // There is no null answer for a missing application: callers recognise it by its empty id.
    EXPECT_EQ(empty, App("", ""));
    EXPECT_TRUE(empty.installed);
    EXPECT_EQ(log->lines().size(), 2u);
    EXPECT_EQ(log->lines()[0], "SQLiterAppsRepositoryService: get, Error DB");
}

TEST_F(RepositoryTest, ApplicationsRoundTripWithInstalledAlwaysTrue) {
    App a = configured(app("a"));
    // Neither this value nor idOpen below is kept by insert, which is why expected differs from a
    // in exactly these two fields.
    a.installed = false;
    a.embedded = true;
    a.idOpen = "ignored";
    ASSERT_TRUE(repo_.insert(a));
    // insert does not store the configuration fields, so the full application needs both calls, in
    // this order, as the update needs a row to change.
    ASSERT_TRUE(repo_.updateConfigurationApplication(a));
    App stored = repo_.get("a");
    App expected = a;
    expected.installed = true;
    expected.idOpen = "";  // insert leaves it at the column default
    EXPECT_EQ(stored, expected);

    a.idOpen = "open-7";
    a.status = "open";
    // Stores the status along with idOpen; the remaining fields are not looked at here.
    ASSERT_TRUE(repo_.addIdOpen(a));
    EXPECT_EQ(repo_.get("a").idOpen, "open-7");
    EXPECT_EQ(repo_.get("a").status, "open");
    EXPECT_EQ(repo_.getAll().size(), 1u);
}

TEST_F(RepositoryTest, InsertReplacesTheCachedConfiguration) {
    App a = configured(app("a"));
    ASSERT_TRUE(repo_.insert(a));
    ASSERT_TRUE(repo_.updateConfigurationApplication(a));
    a.idOpen = "open";
    ASSERT_TRUE(repo_.addIdOpen(a));

    // This application has no configuration, and the row is replaced as a whole, so the columns
    // filled above fall back to empty.
    ASSERT_TRUE(repo_.insert(app("a")));
    App after = repo_.get("a");
    // Goes through pointers to the fields, to check in one loop each field that only the later
    // updates had filled.
    for (const std::string* field :
         {&after.topBar, &after.tabBar, &after.exposedFunctionalities, &after.profileInformation,
          &after.resourceAccess, &after.applicationRelated, &after.functionalAccess,
          &after.idOpen}) {
        EXPECT_EQ(*field, "");
    }
    EXPECT_EQ(after.name, "name-a");
}

TEST_F(RepositoryTest, InsertByIdAddsABareRowButKeepsAStoredOne) {
    App a = configured(app("a"));
    ASSERT_TRUE(repo_.insert(a));
    ASSERT_TRUE(repo_.updateConfigurationApplication(a));
    // The std::string picks the overload that takes an id. On a stored id it must leave the row
    // alone, unlike insert with an application, which replaces it.
    ASSERT_TRUE(repo_.insert(std::string("a")));
    EXPECT_EQ(repo_.get("a").topBar, "{top}");
    EXPECT_EQ(repo_.get("a").name, "name-a");

    ASSERT_TRUE(repo_.insert(std::string("b")));
    EXPECT_EQ(repo_.get("b"), App("b", ""));
    // Read from the file, because a NULL in this column would also come back as false through the
    // service.
    EXPECT_EQ(file_.value("SELECT embedded FROM application WHERE id = 'b'"), "0");
}

TEST_F(RepositoryTest, UpdateConfigurationKeepsEmbeddedAndIdOpen) {
    App a = app("a");
    a.embedded = true;
    ASSERT_TRUE(repo_.insert(a));
    a.idOpen = "open";
    ASSERT_TRUE(repo_.addIdOpen(a));
    App changed = configured(app("a", "org2"));
    // This and the idOpen below differ from the stored values on purpose; the update must ignore
    // both.
    changed.embedded = false;
    changed.idOpen = "other";
    ASSERT_TRUE(repo_.updateConfigurationApplication(changed));
    App stored = repo_.get("a");
    EXPECT_TRUE(stored.embedded);
    EXPECT_EQ(stored.idOpen, "open");
    EXPECT_EQ(stored.hash, "h1");
    EXPECT_EQ(stored.physicalId, "org2");
}

// A row read again is answered from memory while nothing was written since, and read afresh
// after any write through the process, whatever it wrote. A change made through a connection of
// its own shows which: it is seen only once one of ours has written after it.
TEST_F(RepositoryTest, ARowReadAgainIsReadAfreshAfterAnyWrite) {
    // A service on a Database object of its own over the same file, for the case where the write
    // does not come through repo_'s database.
    SQLiterAppsRepositoryService second(DBHelper(dir_.path()).createDb());
    App open = app("b");
    open.idOpen = "X1";
    struct Writer {
        const char* name;
        std::function<void()> write;
    };
    // Order matters: row a has to survive until the last round. storeAppList therefore lists a,
    // because it removes rows that no stored list names, and emptyApplications, which removes a,
    // comes last.
    const Writer writers[] = {
        {"insert", [&] { repo_.insert(app("b")); }},
        {"insert by id", [&] { repo_.insert(std::string("c")); }},
        {"addIdOpen", [&] { repo_.addIdOpen(open); }},
        {"updateConfigurationApplication",
         [&] { repo_.updateConfigurationApplication(configured(app("b"))); }},
        {"deleteApplicationById", [&] { repo_.deleteApplicationById("c"); }},
        {"insertState", [&] { repo_.insertState("s", "v"); }},
        {"deleteState", [&] { repo_.deleteState("s"); }},
        {"storeAppList", [&] { repo_.storeAppList("o", {"h", R"([{"id":"a"}])"}, {app("a")}); }},
        {"insertAppList", [&] { repo_.insertAppList("p", {"h", "[]"}); }},
        {"markAppListLatest", [&] { repo_.markAppListLatest("o"); }},
        {"insertRecordMA", [&] { repo_.insertRecordMA(record("x", 1)); }},
        {"updateRecordMA", [&] { repo_.updateRecordMA(record("x", 2)); }},
        {"deleteRecordMA", [&] { repo_.deleteRecordMA(record("x", 2)); }},
        {"a rolled-back transaction",
         [&] { EXPECT_ANY_THROW(db_->transaction([] { throw std::runtime_error("no"); })); }},
        {"another database on the same file", [&] { second.insertState("t", "v"); }},
        {"emptyApplications", [&] { repo_.emptyApplications(); }},
    };
    ASSERT_TRUE(repo_.insert(app("a")));
    int round = 0;
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        // This read puts the row into memory, so that the outside change right after it can go
        // unnoticed.
        const std::string kept = repo_.get("a").name;
        // A new name in each round, such as outside-1, so a value left from an earlier round
        // cannot match by chance.
        const std::string outside = "outside-" + std::to_string(++round);
        file_.exec("UPDATE application SET name = '" + outside + "' WHERE id = 'a'");
        // Still the old name: the outside change alone does not retire the row in memory.
        EXPECT_EQ(repo_.get("a").name, kept);
        writer.write();
        // Compared with the file and not with the outside name, because storeAppList writes its
        // own name for a over it.
        EXPECT_EQ(repo_.get("a").name, file_.value("SELECT name FROM application WHERE id = 'a'"));
    }
    // After the last writer the row is gone, and the service must not go on answering it from
    // memory.
    EXPECT_EQ(repo_.get("a").id, "");
}

// The list read last is answered from memory while nothing is written; making a list the
// latest changes no list's text, so it keeps the one read; any other write retires it.
TEST_F(RepositoryTest, AListReadAgainIsAnsweredFromMemoryUntilAWriteMayChangeIt) {
    SQLiterAppsRepositoryService second(DBHelper(dir_.path()).createDb());
    // Two lists with different texts, so that marking can be tried on the list being read and on
    // another.
    ASSERT_TRUE(repo_.insertAppList("o", {"h", "[1]"}));
    ASSERT_TRUE(repo_.insertAppList("p", {"h", "[2]"}));
    // keepsTheList says whether the list in memory may still be answered after the write.
    struct Writer {
        const char* name;
        std::function<void()> write;
        bool keepsTheList;
    };
    const Writer writers[] = {
        {"markAppListLatest of the list read", [&] { repo_.markAppListLatest("o"); }, true},
        {"markAppListLatest of another list", [&] { repo_.markAppListLatest("p"); }, true},
        {"insertAppList of another owner",
         [&] {
             repo_.insertAppList("q", {"h", "[3]"});
         },
         false},
        {"insertState", [&] { repo_.insertState("s", "v"); }, false},
        {"another database on the same file", [&] { second.insertState("t", "v"); }, false},
        {"markAppListLatest and a write of another database",
         [&] {
             // The mark alone would keep the list, but it must not hide the other database's write
             // that follows it.
             repo_.markAppListLatest("o");
             second.insertState("t", "w");
         },
         false},
    };
    int round = 0;
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const auto read = repo_.getAppList("o");
        // A copy of the text, to compare with after the write.
        const std::string kept = *read->list;
        const std::string outside = "[10" + std::to_string(++round) + "]";
        file_.exec("UPDATE appListCache SET list = '" + outside + "' WHERE owner = 'o'");
        // The pointers are compared, so an equal text read afresh from the file would not pass.
        EXPECT_EQ(repo_.getAppList("o"), read);  // the kept list itself, not a copy
        writer.write();
        // In the first round "[1]" is in memory and "[101]" in the file, and the mark leaves "[1]"
        // as the answer. In the third round the file holds "[103]" and the insert for q makes that
        // the answer.
        EXPECT_EQ(*repo_.getAppList("o")->list, writer.keepsTheList ? kept : outside);
    }
}

// A transaction's reads see its writes before they are committed; a read on another thread
// meanwhile must not be answered with them.
TEST_F(RepositoryTest, ARowReadInsideATransactionIsNotAnsweredToOthers) {
    ASSERT_TRUE(repo_.insert(app("a")));
    // The two promises fix the order: the write and its read inside the transaction, then the read
    // on the test's thread, then the rollback.
    std::promise<void> readInside;
    std::promise<void> readOutside;
    auto outsideDone = readOutside.get_future();
    std::thread writer([&] {
        try {
            db_->transaction([&] {
                App open = app("a");
                open.idOpen = "X1";
                repo_.addIdOpen(open);
                // The transaction's own thread sees its uncommitted write. This read is the one
                // that could leave X1 in memory for others.
                EXPECT_EQ(repo_.get("a").idOpen, "X1");
                readInside.set_value();
                // Keeps the transaction open until the other read is done. The bound lets the
                // thread end even if that signal does not come.
                outsideDone.wait_for(std::chrono::seconds(30));
                // Leaves the transaction by an exception, so X1 is not committed at any time.
                throw std::runtime_error("rolled back");
            });
        } catch (const std::exception&) {
        }
    });
    // Without this wait the read below could run before the write and would then prove nothing.
    EXPECT_EQ(readInside.get_future().wait_for(std::chrono::seconds(30)),
              std::future_status::ready);
    // The transaction is still open here, so only the committed, empty value may be answered.
    EXPECT_EQ(repo_.get("a").idOpen, "");
    readOutside.set_value();
    writer.join();
    // Read once more after the rollback, when X1 must not turn up from memory either.
    EXPECT_EQ(repo_.get("a").idOpen, "");
}

TEST_F(RepositoryTest, ListsByOrganizationAndStatus) {
    ASSERT_TRUE(repo_.insert(app("a", "org1")));
    ASSERT_TRUE(repo_.insert(app("b", "org2")));
    App c = app("c", "org1");
    c.status = "onShow";
    ASSERT_TRUE(repo_.insert(c));
    // Reduces applications to their ids in the order returned, so the comparisons cover the order
    // too.
    auto ids = [](const std::vector<App>& apps) {
        std::vector<std::string> out;
        for (const auto& a : apps) out.push_back(a.id);
        return out;
    };
    EXPECT_EQ(ids(repo_.getAppsByOrganization("org1")), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ids(repo_.getAppsByStatus("onShow")), std::vector<std::string>{"c"});
    ASSERT_TRUE(repo_.deleteApplicationById("a"));
    // A second delete finds no row and still answers true.
    ASSERT_TRUE(repo_.deleteApplicationById("a"));
    EXPECT_EQ(ids(repo_.getAll()), (std::vector<std::string>{"b", "c"}));
    ASSERT_TRUE(repo_.emptyApplications());
    EXPECT_TRUE(repo_.getAll().empty());
}

TEST_F(RepositoryTest, NullInAnOptionalColumnReadsAsTheDefault) {
    ASSERT_TRUE(repo_.insert(app("a")));
    ASSERT_TRUE(repo_.insert(app("b")));
    // Written straight into the file, since the service's applications hold plain values and
    // cannot express NULL.
    file_.exec(
        "UPDATE application SET topBar = NULL, embedded = NULL, idOpen = NULL "
        "WHERE id = 'a'");
    auto all = repo_.getAll();
    ASSERT_EQ(all.size(), 2u);
    // The row is kept, with its NULL columns read as an empty string and false.
    EXPECT_EQ(all[0].topBar, "");
    EXPECT_FALSE(all[0].embedded);
    // Both rows are counted again through the other two list reads, so a NULL must not make a row
    // drop out of them.
    EXPECT_EQ(repo_.getAppsByOrganization("org").size(), 2u);
    EXPECT_EQ(repo_.getAppsByStatus("closed").size(), 2u);
}

TEST_F(RepositoryTest, UpdateAndDeleteTouchNothing) {
    ASSERT_TRUE(repo_.insert(app("a")));
    ScopedLogCapture log;
    // Both calls answer true although they change nothing: the configured values passed here do
    // not reach the row.
    EXPECT_TRUE(repo_.update(configured(app("a"))));
    EXPECT_TRUE(repo_.delete_("a"));
    EXPECT_EQ(repo_.get("a"), app("a"));
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(RepositoryTest, RecordsNewestFirstWithLimitZeroOnRead) {
    ASSERT_TRUE(repo_.insertRecordMA(record("x", 1000)));
    ASSERT_TRUE(repo_.insertRecordMA(record("y", 2000)));
    // The latest date but another type, so it must not appear in the lists of type 1.
    ASSERT_TRUE(repo_.insertRecordMA(record("z", 3000, "2")));
    EXPECT_EQ(recordIds(10), (std::vector<std::string>{"y", "x"}));
    // The same key with a later date replaces x and moves it ahead of y, so the count stays at
    // two.
    ASSERT_TRUE(repo_.insertRecordMA(record("x", 5000)));
    EXPECT_EQ(recordIds(10), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(recordIds(0), std::vector<std::string>{});
    EXPECT_EQ(recordIds(-1).size(), 2u);

    RecordMA expected = record("x", 5000);
    expected.limit = 0;
    EXPECT_EQ(repo_.selectRecordMA("app", "user", "1", 1), std::vector<RecordMA>{expected});

    // The date differs from the stored 5000, and the record is still found: only its key counts
    // for the delete.
    ASSERT_TRUE(repo_.deleteRecordMA(record("x", 0)));
    ASSERT_TRUE(repo_.deleteRecordMA(record("x", 0)));
    EXPECT_EQ(recordIds(10), std::vector<std::string>{"y"});
}

TEST_F(RepositoryTest, UpdateRecordThatBreaksTheKeyAnswersFalse) {
    ASSERT_TRUE(repo_.insertRecordMA(record("x", 1000)));
    // The update has no old id to look for. It rewrites whatever matches application, user and
    // type, so x becomes w.
    ASSERT_TRUE(repo_.updateRecordMA(record("w", 2000)));
    EXPECT_EQ(recordIds(10), std::vector<std::string>{"w"});

    ASSERT_TRUE(repo_.insertRecordMA(record("v", 1000)));
    ScopedLogCapture log;
    // Now w and v both match and would both become "same", which the key forbids.
    EXPECT_FALSE(repo_.updateRecordMA(record("same", 3000)));
    ASSERT_EQ(log->lines().size(), 2u);
    EXPECT_EQ(log->lines()[0], "SQLiterAppsRepositoryService: updateRecordMA, Error DB");
    // rfind with position 0 tests that the line begins with this text.
    EXPECT_EQ(log->lines()[1].rfind("UNIQUE constraint failed", 0), 0u) << log->lines()[1];
}

// With the tables gone every operation fails inside SQLite: each answers its fallback and
// names itself in the first line.
// A stored list brings the rows in line in one transaction: new apps get rows, listed apps keep
// what their rows cache, unlisted rows go, and a failure anywhere leaves the file as it was.
TEST_F(RepositoryTest, StoringAListIsOneTransactionThatRollsBackWhole) {
    // The list's text and the applications are passed side by side; here both name a and b, which
    // get their first rows.
    ASSERT_TRUE(repo_.storeAppList("owner", {"h1", R"([{"id":"a"},{"id":"b"}])"},
                                   {app("a"), app("b")}));
    App cached = configured(app("a"));
    cached.idOpen = "open";
    // Fills the cached columns of a, so that the next list has something to keep.
    ASSERT_TRUE(repo_.updateConfigurationApplication(cached));
    ASSERT_TRUE(repo_.addIdOpen(cached));

    // Comes with status closed and empty configuration fields; none of these may replace what the
    // row holds.
    App renamed = app("a", "org2");
    renamed.name = "renamed";
    ASSERT_TRUE(repo_.storeAppList("owner", {"h2", R"([{"id":"a"},{"id":"c"}])"},
                                   {renamed, app("c")}));
    App a = repo_.get("a");
    // Name and organization are taken from the new list, while configuration, idOpen and status
    // stay as cached.
    EXPECT_EQ(a.name, "renamed");
    EXPECT_EQ(a.physicalId, "org2");
    EXPECT_EQ(a.topBar, "{top}");
    EXPECT_EQ(a.idOpen, "open");
    EXPECT_EQ(a.status, "onShow");
    // The new list no longer names b and no other list does, so its row is removed.
    EXPECT_EQ(repo_.get("b").id, "");
    EXPECT_EQ(repo_.get("c").id, "c");
    EXPECT_EQ(repo_.getAppListHash("owner"), "h2");

    // The last row of the next list is refused: neither the list nor any row changes.
    file_.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON application WHEN NEW.id = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    App renamedAgain = app("a");
    // A changed name for a row that exists, so the failed store has an update to undo as well as
    // the insert of d.
    renamedAgain.name = "again";
    ScopedLogCapture log;
    // The trigger aborts the insert of the last application, after a list text, a new name and a
    // new row were given in the same call.
    EXPECT_FALSE(repo_.storeAppList("owner", {"h3", R"([{"id":"a"},{"id":"d"},{"id":"refused"}])"},
                                    {renamedAgain, app("d"), app("refused")}));
    EXPECT_EQ(log->lines().at(0), "SQLiterAppsRepositoryService: storeAppList, Error DB");
    EXPECT_EQ(repo_.getAppListHash("owner"), "h2");
    // The list's text and its hash must both be the old ones, since they describe the same list.
    EXPECT_EQ(*repo_.getAppList("owner")->list, R"([{"id":"a"},{"id":"c"}])");
    EXPECT_EQ(repo_.get("a").name, "renamed");
    EXPECT_EQ(repo_.get("c").id, "c");
    // d was acceptable in itself, but it must not remain without the list that names it.
    EXPECT_EQ(repo_.get("d").id, "");
}

// Storing a list keeps exactly the rows some stored list names: the stored list by its apps,
// the others by the ids SQLite reads from their texts, whatever bytes an id holds. Deleting the
// unlisted rows by the texts alone afterwards finds nothing left to delete.
TEST_F(RepositoryTest, StoringAListKeepsTheRowsThatAnyStoredListNames) {
    const std::string shared = "sh\"ared\\ \xC3\xBC\n";  // escaped in JSON, UTF-8 and a line feed
    // Holds a tab and a control character, which JSON can carry only in escaped form.
    const std::string ownOnly = "own\t\x01";
    // Reads the ids straight from the file, so the comparison does not depend on the service's
    // reads or its memory.
    const auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& row : file_.rows("SELECT id FROM application ORDER BY id")) {
            out.push_back(row.at(0));
        }
        return out;
    };
    const auto listOf = [](const std::vector<App>& apps) {
        // The text is made from the applications themselves, so it names the same ids, with their
        // special characters escaped by the writer.
        return CachedAppList{"h", foundation::record::write(apps)};
    };
    // No list will name stale. Other-only differs from a listed id in one capital letter and must
    // still go, so ids are matched by case.
    for (const char* id : {"stale", "other-only", "Other-only"}) ASSERT_TRUE(repo_.insert(app(id)));
    ASSERT_TRUE(repo_.insertAppList("other", listOf({app("other-only"), app(shared)})));

    const std::vector<App> own = {app(shared), app(ownOnly), app("new")};
    ASSERT_TRUE(repo_.storeAppList("owner", listOf(own), own));
    // In the order the file sorts them: new, other-only, then the id that starts with own, then
    // the one that starts with sh.
    const std::vector<std::string> kept = {"new", "other-only", ownOnly, shared};
    EXPECT_EQ(ids(), kept);
    // This goes by the lists' texts alone. If an escaped id were read wrongly from a text, its row
    // would be deleted here.
    ASSERT_TRUE(repo_.deleteUnlistedApplications());
    EXPECT_EQ(ids(), kept);

    // The owner drops both of its ids: the one the other list names stays.
    const std::vector<App> next = {app("new")};
    ASSERT_TRUE(repo_.storeAppList("owner", listOf(next), next));
    // The id that only the owner's list named is gone with that list's old text.
    EXPECT_EQ(ids(), (std::vector<std::string>{"new", "other-only", shared}));
}

TEST_F(RepositoryTest, EveryOperationCatchesItsFailure) {
    // The table of stored lists is left in place, so the operations on lists are not among the
    // cases.
    file_.exec("DROP TABLE application; DROP TABLE record; DROP TABLE state;");
    // answeredFallback is true when the call gave its failure answer: false for a write, an empty
    // value or list for a read.
    struct Case {
        const char* name;
        std::function<bool()> answeredFallback;
    };
    auto& r = repo_;
    // The names are compared with the log as they stand, so "insert by id" must match the
    // service's own wording, which sets it apart from insert.
    const Case cases[] = {
        {"deleteState", [&] { return !r.deleteState("s"); }},
        {"getState", [&] { return r.getState("s").empty(); }},
        {"insertState", [&] { return !r.insertState("s", "v"); }},
        {"getAll", [&] { return r.getAll().empty(); }},
        {"addIdOpen", [&] { return !r.addIdOpen(app("a")); }},
        {"updateConfigurationApplication",
         [&] { return !r.updateConfigurationApplication(app("a")); }},
        {"getAppsByStatus", [&] { return r.getAppsByStatus("s").empty(); }},
        {"getAppsByOrganization", [&] { return r.getAppsByOrganization("o").empty(); }},
        {"get", [&] { return r.get("a").id.empty(); }},
        {"insert", [&] { return !r.insert(app("a")); }},
        {"insert by id", [&] { return !r.insert(std::string("a")); }},
        {"emptyApplications", [&] { return !r.emptyApplications(); }},
        {"deleteApplicationById", [&] { return !r.deleteApplicationById("a"); }},
        {"insertRecordMA", [&] { return !r.insertRecordMA(record("x", 1)); }},
        {"updateRecordMA", [&] { return !r.updateRecordMA(record("x", 1)); }},
        {"deleteRecordMA", [&] { return !r.deleteRecordMA(record("x", 1)); }},
        {"selectRecordMA", [&] { return r.selectRecordMA("a", "u", "1", 5).empty(); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of two lines belongs to one call.
        ScopedLogCapture log;
        EXPECT_TRUE(c.answeredFallback()) << c.name;
        auto lines = log->lines();
        // Stops the test on a wrong count, since both lines are indexed below.
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[0], "SQLiterAppsRepositoryService: " + std::string(c.name) + ", Error DB");
        // Only the beginning is compared, because the table named after it differs from case to
        // case.
        EXPECT_EQ(lines[1].rfind("no such table: ", 0), 0u) << c.name << ": " << lines[1];
    }
}

}  // namespace
}  // namespace tarvo::appmanagement
