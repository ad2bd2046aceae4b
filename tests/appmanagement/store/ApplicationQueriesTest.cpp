/*
 * Checks the statements on the application table against a real store file: inserting,
 * configuring, opening, deleting and selecting. Rows are read back through the typed queries and,
 * where the stored form matters, through plain SQL on file_, which shows NULL and numbers as they
 * are kept. The last case covers listeners: writes outside a transaction notify at once, those
 * inside one are held back until the commit.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "appmanagement/store/StoreFixture.hpp"

namespace tarvo::appmanagement {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Supplies short forms of the two long writes, so that a test names just the columns it is about.
// insert fills the rest with fixed values, and configure uses values ending in 2 for most columns
// insert also sets, which makes it easy to see which write a value came from.
class ApplicationQueriesTest : public StoreFixture {
  protected:
    void insert(const std::string& id, const std::string& physicalId = "org",
                std::optional<std::string> status = "close", std::optional<bool> embedded = false) {
        apps().insertApplication(id, physicalId, "name-" + id, embedded, "logo", "url", status,
                                 "icon", "mime", "cat", "h", "d");
    }
    // Takes the two hashes apart because the statement has two parameters for them, one in the
    // middle and one just before the id. All arguments here are strings, so a swapped pair would
    // still compile.
    void configure(const std::string& id, const std::string& hash, const std::string& hash_) {
        apps().updateConfigurationApplication("top", "tab", "exp", "prof", "res", "rel", "fun",
                                              "onShow", hash, "icon2", "mime2", "data2", "org2",
                                              "logo2", "name2", "url2", "cat2", hash_, id);
    }
    // Runs the query and keeps the ids in the order the rows come back.
    std::vector<std::string> ids(const std::shared_ptr<Query<Application>>& query) {
        std::vector<std::string> out;
        for (const auto& row : query->executeAsList()) out.push_back(row.id);
        return out;
    }
};

TEST_F(ApplicationQueriesTest, InsertReplacesTheWholeRow) {
    insert("a");
    // Fills the columns that insert does not take, so that the second insert has something to
    // wipe.
    configure("a", "h1", "h1");
    apps().addIdOpenApplication("open-1", "open", "a");
    auto before = apps().select("a")->executeAsOne();
    EXPECT_EQ(before.topBar, "top");
    EXPECT_EQ(before.idOpen, "open-1");

    // Inserting an id that exists replaces the row instead of merging it: the configuration
    // columns and idOpen fall back to empty, and status and hash take the inserted values, not
    // those of configure.
    insert("a");
    EXPECT_EQ(file_.rows("SELECT topBar, tabBar, exposedFunctionalities, profileInformation, "
                         "resourceAccess, applicationRelated, functionalAccess, idOpen, status, "
                         "hash FROM application"),
              (Rows{{"", "", "", "", "", "", "", "", "close", "h"}}));
}

TEST_F(ApplicationQueriesTest, AbsentStatusIsStoredNullAndFoundWithIs) {
    insert("a", "org", std::nullopt);
    insert("b", "org", "close");
    EXPECT_EQ(file_.value("SELECT status FROM application WHERE id = 'a'"), "NULL");
    // In SQL a comparison with = NULL is never true, so the query needs IS to find the row whose
    // status is absent. The row with the status close must not turn up.
    EXPECT_EQ(ids(apps().selectByStatus(std::nullopt)), std::vector<std::string>{"a"});
    EXPECT_EQ(ids(apps().selectByStatus("close")), std::vector<std::string>{"b"});
}

TEST_F(ApplicationQueriesTest, EmbeddedStoresOneZeroOrNull) {
    struct Case {
        std::optional<bool> given;
        const char* stored;
    };
    // The three rounds reuse the id a, so each insert replaces the row before and the table holds
    // a single row, which is why the SELECT needs no WHERE.
    for (const Case& c : {Case{true, "1"}, Case{false, "0"}, Case{std::nullopt, "NULL"}}) {
        insert("a", "org", "s", c.given);
        EXPECT_EQ(file_.value("SELECT embedded FROM application"), c.stored);
        EXPECT_EQ(apps().select("a")->executeAsOne().embedded, c.given);
    }
}

TEST_F(ApplicationQueriesTest, UpdateConfigurationStoresTheSecondHashAndKeepsEmbeddedAndIdOpen) {
    insert("a", "org", "close", true);
    apps().addIdOpenApplication("open-1", "open", "a");
    // The status goes from close to open to onShow, and hash ends as second, the later of the two
    // arguments. embedded and idOpen are not part of this update and keep true and open-1.
    configure("a", "first", "second");
    auto row = apps().select("a")->executeAsOne();
    EXPECT_EQ(row, (Application{"a",      "org2",  "name2", "logo2", "url2",   "onShow", true,
                                "top",    "tab",   "exp",   "prof",  "res",    "rel",    "fun",
                                "open-1", "icon2", "mime2", "cat2",  "second", "data2"}));
}

TEST_F(ApplicationQueriesTest, WritesOnAbsentIdsChangeNothing) {
    insert("a");
    std::string before = apps().select("a")->executeAsOne().text();
    // The update of an unknown id does not create a row, unlike insert.
    configure("zzz", "h", "h");
    apps().addIdOpenApplication("x", "y", "zzz");
    apps().deleteApplicationById("zzz");
    EXPECT_EQ(apps().select("a")->executeAsOne().text(), before);
    EXPECT_EQ(apps().selectAll()->executeAsList().size(), 1u);
    EXPECT_EQ(apps().select("zzz")->executeAsOneOrNull(), std::nullopt);
}

TEST_F(ApplicationQueriesTest, EmptyAndDeleteTouchOnlyApplications) {
    insert("a");
    insert("b");
    // This record belongs to application a and is still there after a is deleted, so removing an
    // application does not take its records along.
    records().insertRecordMA("a", "u", "1", "d", "1", 1000);
    states().insertState("s", "v");
    apps().deleteApplicationById("a");
    EXPECT_EQ(ids(apps().selectAll()), std::vector<std::string>{"b"});
    apps().emptyApplications();
    EXPECT_TRUE(apps().selectAll()->executeAsList().empty());
    EXPECT_EQ(file_.value("SELECT count(*) FROM record"), "1");
    EXPECT_EQ(file_.value("SELECT count(*) FROM state"), "1");
}

TEST_F(ApplicationQueriesTest, SelectByOrganizationIsExactAndCaseSensitive) {
    // The three values differ from each other by one letter's case or by a trailing space, and
    // neither is ignored in the match.
    insert("a", "Org");
    insert("b", "org");
    insert("c", "org ");
    EXPECT_EQ(ids(apps().selectByOrganization("org")), std::vector<std::string>{"b"});
}

TEST_F(ApplicationQueriesTest, MapperReceivesColumnsInTableOrder) {
    insert("a", "org", std::nullopt, true);
    // The mapper gets one argument per column, 20 in all, and the assertion stops the build if
    // that number changes. The positions follow the table: 3 is the logo, 5 the status, here NULL
    // and shown as a dash, 6 is embedded and 19 the data.
    auto query = apps().selectAll<std::string>([](const auto&... column) {
        auto c = std::forward_as_tuple(column...);
        static_assert(std::tuple_size_v<decltype(c)> == 20);
        return std::get<0>(c) + std::get<1>(c) + std::get<2>(c) + *std::get<3>(c) + std::get<4>(c) +
               std::get<5>(c).value_or("-") + (*std::get<6>(c) ? "T" : "F") + *std::get<19>(c);
    });
    EXPECT_EQ(query->executeAsList(), std::vector<std::string>{"aorgname-alogourl-Td"});
    EXPECT_EQ(query->text(), "Application:selectAll");
}

// Counts notifications and nothing else; it does not run the query again.
class CountingListener : public QueryListener {
  public:
    void queryResultsChanged() override { ++count; }
    int count = 0;
};

TEST_F(ApplicationQueriesTest, ListenersHearEveryWriteAndTransactionsDeferThem) {
    CountingListener listener;
    auto query = apps().selectAll();
    query->addListener(listener);

    // Five writes give five notifications, although the three on the id none change no row: a
    // listener is told that a statement ran, not that data changed.
    insert("a");
    configure("none", "h", "h");
    apps().addIdOpenApplication("o", "s", "none");
    apps().deleteApplicationById("none");
    apps().emptyApplications();
    EXPECT_EQ(listener.count, 5);

    apps().transaction([&] {
        insert("a");
        insert("b");
        // Still 5 after two inserts, because notifications wait for the end of the transaction.
        // Sent at once, they would have brought the count to 7.
        EXPECT_EQ(listener.count, 5);
    });
    EXPECT_EQ(listener.count, 6);  // once per list at the commit

    // The exception leaves transaction() after the rollback: row c is gone and the listener hears
    // nothing about it.
    EXPECT_THROW(apps().transaction([&] {
        insert("c");
        throw std::runtime_error("abort");
    }),
                 std::runtime_error);
    EXPECT_EQ(listener.count, 6);
    EXPECT_EQ(ids(apps().select("c")), std::vector<std::string>{});

    // Once removed, the listener is no longer told, even though this insert does add a row.
    query->removeListener(listener);
    insert("d");
    EXPECT_EQ(listener.count, 6);
}

}  // namespace
}  // namespace tarvo::appmanagement
