// The catalogue database as a host reaches it: through the public headers and their exported
// names alone, with mappers of its own, change listeners and transactions.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "appmanagement/store/SqliteFile.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "sdktarvo/Store.hpp"

namespace {

using tarvo::appmanagement::QueryListener;
using tarvo::foundation::Failure;

// What a host keeps of an application row: id and name.
std::string idAndName(std::string id, std::string, std::string name, std::optional<std::string>,
                      std::string, std::optional<std::string>, std::optional<bool>,
                      std::optional<std::string>, std::optional<std::string>,
                      std::optional<std::string>, std::optional<std::string>,
                      std::optional<std::string>, std::optional<std::string>,
                      std::optional<std::string>, std::optional<std::string>,
                      std::optional<std::string>, std::optional<std::string>,
                      std::optional<std::string>, std::optional<std::string>,
                      std::optional<std::string>) {
    // Columns reach a mapper by position, so the id and the name are found by their places in the
    // parameter list. The optional parameters let a NULL column through, as for row b, which has
    // no status.
    return id + "=" + name;
}

// Counts its calls and keeps the thread of the last one. It has no lock, so a test that writes on
// another thread joins that thread before it reads the fields.
class Counter final : public QueryListener {
  public:
    void queryResultsChanged() override {
        ++calls;
        thread = std::this_thread::get_id();
    }
    int calls = 0;
    std::thread::id thread;
};

class HostDatabaseTest : public ::testing::Test {
  protected:
    // The members are built in the order directory, helper, database, since each needs the one
    // before it. They are destroyed in reverse, so the fixture lets go of the database before the
    // directory goes.
    HostDatabaseTest() : helper_(dir_.path()), db_(helper_.createDb()) {}

    SDKTOVMAAMEApplicationQueries& apps() { return db_->applicationQueries(); }
    SDKTOVMAAMERecordMAQueries& records() { return db_->recordMAQueries(); }
    SDKTOVMAAMEStateQueries& states() { return db_->stateQueries(); }

    // Varies the columns the tests select by, physicalId and status, and derives name and url from
    // the id: "a" becomes "App a".
    void insertApp(const std::string& id, const std::string& physicalId,
                   std::optional<std::string> status) {
        apps().insertApplication(id, physicalId, "App " + id, true, std::nullopt,
                                 "https://apps.example/" + id, status, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt);
    }

    tarvo::testing::TempDirectory dir_;
    SDKTOVMAAMEDBHelper helper_;
    std::shared_ptr<SDKTOVMAAMEDatabase> db_;
};

// Turns rows into strings with the given function, so that reads without a mapper can be compared
// with the strings a mapper makes.
template <class Row, class Key>
std::vector<std::string> keys(const std::vector<Row>& rows, Key key) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(key(row));
    return out;
}

TEST_F(HostDatabaseTest, EveryReadGivesTheSameRowsWithAndWithoutAMapper) {
    insertApp("a", "org-1", "open");
    // A row without a status, for the read by a null status below.
    insertApp("b", "org-2", std::nullopt);
    records().insertRecordMA("a", "user", "fav-1", "{}", "1", 1000);
    records().insertRecordMA("a", "user", "fav-2", "{}", "1", 2000);
    states().insertState("theme", "dark");

    const auto appKey = [](const tarvo::appmanagement::Application& r) {
        return r.id + "=" + r.name;
    };
    // The unmapped rows are read while the table is built, the mapped query only in the loop. Both
    // must come before the update of theme at the end, which would change the expected
    // "theme=dark".
    struct Case {
        const char* label;
        std::shared_ptr<tarvo::appmanagement::Query<std::string>> mapped;
        std::vector<std::string> unmapped;
        std::vector<std::string> expected;
    };
    // Status is asked for twice: "open" finds a and nullopt finds b. In SQL a plain comparison
    // with NULL matches no row, so the null case needs a check of its own. The records were
    // inserted oldest first and are expected newest first.
    const Case cases[] = {
        {"Application:selectAll",
         apps().selectAll<std::string>(idAndName),
         keys(apps().selectAll()->executeAsList(), appKey),
         {"a=App a", "b=App b"}},
        {"Application:select",
         apps().select<std::string>("b", idAndName),
         keys(apps().select("b")->executeAsList(), appKey),
         {"b=App b"}},
        {"Application:selectByOrganization",
         apps().selectByOrganization<std::string>("org-1", idAndName),
         keys(apps().selectByOrganization("org-1")->executeAsList(), appKey),
         {"a=App a"}},
        {"Application:selectByStatus",
         apps().selectByStatus<std::string>("open", idAndName),
         keys(apps().selectByStatus("open")->executeAsList(), appKey),
         {"a=App a"}},
        {"Application:selectByStatus",
         apps().selectByStatus<std::string>(std::nullopt, idAndName),
         keys(apps().selectByStatus(std::nullopt)->executeAsList(), appKey),
         {"b=App b"}},
        {"RecordMA:selectRecordMA",
         records().selectRecordMA<std::string>(
             "a", "user", "1", 10,
             [](const std::string&, const std::string&, const std::string& id, const std::string&,
                const std::string&, std::int64_t date) { return id + "@" + std::to_string(date); }),
         keys(records().selectRecordMA("a", "user", "1", 10)->executeAsList(),
              [](const tarvo::appmanagement::Record& r) {
                  return r.id + "@" + std::to_string(r.date);
              }),
         {"fav-2@2000", "fav-1@1000"}},
        {"State:select",
         states().select<std::string>(
             "theme",
             [](const std::string& id, const std::string& data) { return id + "=" + data; }),
         keys(states().select("theme")->executeAsList(),
              [](const tarvo::appmanagement::StateRow& r) { return r.id + "=" + r.data; }),
         {"theme=dark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The label doubles as the expected query text, which depends on the statement and not on
        // its arguments: both status cases share one.
        EXPECT_EQ(c.mapped->text(), c.label);
        EXPECT_EQ(c.mapped->executeAsList(), c.expected);
        EXPECT_EQ(c.unmapped, c.expected);
    }
    // The statement runs at each read: a query object made before a write sees it.
    auto theme = states().select("theme");
    // The new data comes first and the id second, the reverse of insertState.
    states().updateState("light", "theme");
    EXPECT_EQ(theme->executeAsOne().data, "light");
    EXPECT_EQ(theme->executeAsOneOrNull()->data, "light");
}

// Each write tells every watched read of its own table once, a write that changed no row
// too, and no read of another table.
TEST_F(HostDatabaseTest, EveryWriteTellsTheListenersOfItsTableOnce) {
    // The values index the expected array below, so their order and its size belong together.
    enum Table { kApplication, kRecord, kState };
    // Declared before the queries that refer to them, so the counters outlive those queries when
    // the test ends.
    Counter appReads[4], recordReads, stateReads;
    // The array holds the query objects for the whole test; a listener whose query object is gone
    // would be told nothing.
    const std::shared_ptr<tarvo::appmanagement::QueryBase> watched[] = {
        apps().selectAll(), apps().select("a"), apps().selectByOrganization("org-1"),
        apps().selectByStatus(std::nullopt)};
    for (int i = 0; i < 4; ++i) watched[i]->addListener(appReads[i]);
    auto recordsWatched = records().selectRecordMA("a", "user", "1", 10);
    recordsWatched->addListener(recordReads);
    // The query is watched and not executed, so what its mapper returns does not matter. It shows
    // that a query with a mapper is told like one without.
    auto stateWatched = states().select<int>("k", [](auto&&...) { return 0; });
    stateWatched->addListener(stateReads);

    // The writes run in this order and build on each other: updateRecordMA turns record r into r2,
    // which deleteRecordMA then removes. Each entry names the table whose listeners must hear of
    // it.
    const struct {
        const char* write;
        Table table;
        std::function<void()> run;
    } writes[] = {
        {"insertApplication", kApplication, [&] { insertApp("a", "org-1", "close"); }},
        {"updateConfigurationApplication", kApplication,
         [&] {
             // The last argument picks the row. Two hashes are passed, h1 in the middle and h2
             // just before the id, and the check after the loop shows that h2 is the one read back
             // as hash.
             apps().updateConfigurationApplication("{bar}", "", "", "", "", "", "", "open", "h1",
                                                   "", "", "", "org-1", "", "App a",
                                                   "https://apps.example/a", "", "h2", "a");
         }},
        {"addIdOpenApplication", kApplication,
         [&] { apps().addIdOpenApplication("X1", "onShow", "a"); }},
        {"deleteApplicationById of no row", kApplication,
         [&] { apps().deleteApplicationById("none"); }},
        {"emptyApplications", kApplication, [&] { apps().emptyApplications(); }},
        {"insertRecordMA", kRecord,
         [&] { records().insertRecordMA("a", "user", "r", "{}", "1", 1000); }},
        {"updateRecordMA", kRecord,
         [&] { records().updateRecordMA("r2", "{x}", 2000, "a", "user", "1"); }},
        {"deleteRecordMA", kRecord, [&] { records().deleteRecordMA("a", "user", "r2", "1"); }},
        {"insertState", kState, [&] { states().insertState("k", "v"); }},
        {"updateState", kState, [&] { states().updateState("w", "k"); }},
        {"deleteState", kState, [&] { states().deleteState("k"); }},
    };
    // Running totals per table: {1, 0, 0} after the first write, {5, 0, 0} after the five
    // application writes and {5, 3, 3} at the end.
    int expected[3] = {0, 0, 0};
    for (const auto& w : writes) {
        SCOPED_TRACE(w.write);
        w.run();
        ++expected[w.table];
        // All counters are compared after each write, so a missing, doubled or misdirected notice
        // shows at the write that caused it.
        for (const Counter& reads : appReads) EXPECT_EQ(reads.calls, expected[kApplication]);
        EXPECT_EQ(recordReads.calls, expected[kRecord]);
        EXPECT_EQ(stateReads.calls, expected[kState]);
    }
    // The writes did what they say: the update stored hash_, the deletes left nothing.
    insertApp("a", "org-1", "close");
    apps().updateConfigurationApplication("", "", "", "", "", "", "", "open", "h1", "", "", "",
                                          "org-1", "", "App a", "u", "", "h2", "a");
    EXPECT_EQ(apps().select("a")->executeAsOne().hash, "h2");
    // A negative limit means no limit in SQLite, so an empty list here shows that no record is
    // left for this key.
    EXPECT_TRUE(records().selectRecordMA("a", "user", "1", -1)->executeAsList().empty());
    EXPECT_EQ(states().select("k")->executeAsOneOrNull(), std::nullopt);
}

TEST_F(HostDatabaseTest, ListenersAreToldUntilRemovedOrTheirQueryIsGone) {
    // Declared before the query, so that no listener is destroyed while the query still refers to
    // it.
    Counter removed, kept, ofDroppedQuery;
    auto query = states().select("k");
    query->addListener(removed);
    query->addListener(kept);
    query->removeListener(removed);
    query->removeListener(removed);                     // not added any more: nothing happens
    states().select("k")->addListener(ofDroppedQuery);  // its query object is gone at once

    states().insertState("k", "v");
    EXPECT_EQ(removed.calls, 0);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(ofDroppedQuery.calls, 0);

    // A write on another thread tells the listener there, after the write.
    std::thread writer([&] { states().insertState("k", "w"); });
    // Taken before the join, because a joined thread no longer has an id to compare with.
    const auto writerId = writer.get_id();
    writer.join();
    EXPECT_EQ(kept.calls, 2);
    // The listener ran on the writing thread itself, so a host must expect calls on whichever
    // thread writes.
    EXPECT_EQ(kept.thread, writerId);

    // A second Database over the same file, as the library's own one is: its writes reach the
    // listeners watching through this one.
    auto other = helper_.createDb();
    // The third notice for kept: two came from writes through the fixture's database, this one
    // from the other.
    other->stateQueries().deleteState("k");
    EXPECT_EQ(kept.calls, 3);
}

// A host destroys a listener once removeListener has returned: a notice on another thread must
// not still be inside it then, nor reach it later. A listener may remove itself.
TEST_F(HostDatabaseTest, RemovingAListenerReturnsOnlyOnceItsCallOnAnotherThreadHasEnded) {
    // Holds its notice open long enough for a removal on the test's thread to overlap it, and
    // notes whether that removal returned in the meantime.
    class Slow final : public QueryListener {
      public:
        void queryResultsChanged() override {
            // The wait below releases this mutex, so the test can see entered and set removed
            // while the call is still inside.
            std::unique_lock lock(mutex);
            ++calls;
            entered = true;
            changed.notify_all();
            // Stays inside while the removal runs, until the removal has returned (the fault)
            // or a while has passed.
            changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return removed; });
            // True only if the wait ended because the removal had returned. When the time ran out
            // instead, the removal was still waiting, as it must.
            removedWhileInside = removed;
        }
        std::mutex mutex;
        std::condition_variable changed;
        int calls = 0;
        bool entered = false, removed = false, removedWhileInside = false;
    } slow;
    auto query = states().select("k");
    query->addListener(slow);
    std::thread writer([&] { states().insertState("k", "v"); });
    {
        std::unique_lock lock(slow.mutex);
        // The removal may start only when the call is known to be inside, or there would be no
        // overlap to test. The long bound keeps a notice that does not come from hanging the test.
        EXPECT_TRUE(
            slow.changed.wait_for(lock, std::chrono::seconds(30), [&] { return slow.entered; }));
    }
    // Expected to block here until the slow call has ended, which takes up to its 300 ms.
    query->removeListener(slow);
    {
        std::lock_guard lock(slow.mutex);
        // Set after removeListener has returned: if the call is still inside at this point, it
        // wakes and records the fault.
        slow.removed = true;
    }
    slow.changed.notify_all();
    // The join comes before removedWhileInside is read without the mutex.
    writer.join();
    EXPECT_FALSE(slow.removedWhileInside);
    states().insertState("k", "w");
    EXPECT_EQ(slow.calls, 1);

    // Removed from inside its own call: no wait for itself, and told nothing more.
    class RemovesItself final : public QueryListener {
      public:
        void queryResultsChanged() override {
            ++calls;
            // A removal that waited for running calls without exception would wait here for the
            // very call it is made from, and not return.
            query->removeListener(*this);
        }
        // The listener needs its query at hand to remove itself; it is set before the listener is
        // added.
        std::shared_ptr<tarvo::appmanagement::Query<tarvo::appmanagement::StateRow>> query;
        int calls = 0;
    } once;
    once.query = query;
    query->addListener(once);
    states().insertState("k", "x");
    states().insertState("k", "y");
    // The write of x brings the one call, in which the listener leaves; the write of y finds it
    // gone.
    EXPECT_EQ(once.calls, 1);
}

TEST_F(HostDatabaseTest, AListenerThatThrowsIsWrittenAsOneLineAndTheOthersAreStillTold) {
    // The override is private, which does not matter: the call goes through the base class.
    class Throwing final : public QueryListener {
        void queryResultsChanged() override { throw std::runtime_error("host fault"); }
    } throwing;
    Counter after;
    auto query = states().select("k");
    // Added ahead of the counter, to show that a failure in one listener does not keep the notice
    // from another.
    query->addListener(throwing);
    query->addListener(after);

    tarvo::platform::headless::ScopedLogCapture log;
    EXPECT_NO_THROW(states().insertState("k", "v"));
    EXPECT_EQ(after.calls, 1);
    ASSERT_EQ(log.log().lines().size(), 1u);
    // The line names the query, so a host can tell which of its listeners failed.
    EXPECT_NE(log.log().lines()[0].find("Query State:select: a change listener failed"),
              std::string::npos);
    EXPECT_EQ(states().select("k")->executeAsOne().data, "v");  // the write stands
}

// Every group carries the transaction: two writes, one announcement after the commit; a body
// that throws rolls both back and announces nothing.
TEST_F(HostDatabaseTest, ATransactionAnnouncesItsWritesOnceAfterTheCommit) {
    // The database and its three query groups can each start a transaction. The body writes
    // through states() whichever one started it, so all four must reach the same transaction.
    const struct {
        const char* group;
        tarvo::appmanagement::Transacter& transacter;
    } groups[] = {{"database", *db_},
                  {"applicationQueries", apps()},
                  {"recordMAQueries", records()},
                  {"stateQueries", states()}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        Counter told;
        // Made anew in each round, after the counter it will refer to, so both end together before
        // the next group runs.
        auto query = states().select("a");
        query->addListener(told);
        // Starts at -1 so that a body that was not run cannot pass for one that saw no notice.
        int toldInside = -1;
        g.transacter.transaction([&] {
            states().insertState("a", "1");
            states().insertState("b", "2");
            toldInside = told.calls;
        });
        EXPECT_EQ(toldInside, 0);
        EXPECT_EQ(told.calls, 1);

        // The body's own exception must reach the caller unchanged, after the rollback.
        EXPECT_THROW(g.transacter.transaction([&] {
            states().deleteState("a");
            states().deleteState("b");
            throw std::runtime_error("abandoned");
        }),
                     std::runtime_error);
        EXPECT_EQ(told.calls, 1);
        // The values written by the first transaction are back, which shows that both deletes were
        // undone.
        EXPECT_EQ(states().select("a")->executeAsOne().data, "1");
        EXPECT_EQ(states().select("b")->executeAsOne().data, "2");
        // Clears the rows, so the next group's inserts start without them.
        states().deleteState("a");
        states().deleteState("b");
    }
}

TEST_F(HostDatabaseTest, AFailingReadOrWriteThrowsTheNamedFailure) {
    // Two applications share an organization and two records share a type, so that one read finds
    // too many rows and one update gives two records the same key.
    insertApp("a", "org-1", "open");
    insertApp("b", "org-1", "open");
    records().insertRecordMA("a", "user", "r1", "{}", "1", 1);
    records().insertRecordMA("a", "user", "r2", "{}", "1", 2);
    // Only a writer outside the library can store a NULL: one with a table of its own making.
    tarvo::testing::SqliteFile(helper_.databasePath())
        .exec(
            "DROP TABLE state; CREATE TABLE state (id TEXT PRIMARY KEY, data TEXT);"
            "INSERT INTO state VALUES ('n', NULL)");
    // A null message leaves the text unchecked and compares the type alone.
    const struct {
        const char* read;
        std::function<void()> run;
        const char* type;
        const char* message;
    } cases[] = {
        {"exactly one of none", [&] { states().select("none")->executeAsOne(); },
         "NullValueException", "Query State:select returned no row"},
        {"at most one of two", [&] { apps().selectByOrganization("org-1")->executeAsOneOrNull(); },
         "IllegalStateException",
         "Query Application:selectByOrganization returned more than one row"},
        {"a NULL where a value must be", [&] { states().select("n")->executeAsList(); },
         "NullValueException", nullptr},
        {"an update that breaks the key",
         [&] { records().updateRecordMA("same", "{}", 3, "a", "user", "1"); }, "SQLiteException",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        // A Failure is caught and compared; any other exception leaves the loop and fails the test
        // as a whole.
        try {
            c.run();
            // Records the missing failure without ending the test, so the remaining cases still
            // run.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.typeName(), c.type);
            if (c.message) {
                EXPECT_EQ(failure.messageOrNull(), c.message);
            }
        }
    }
}

}  // namespace
