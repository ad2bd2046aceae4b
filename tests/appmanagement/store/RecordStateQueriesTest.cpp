/*
 * Checks the record and state queries directly, without the service above them: order and limit of
 * records, replacement on insert, updates that would break the key, and what a missing id does.
 * Writes go through the fixture's query groups and are read back through the same groups or
 * counted with plain SQL on the database file. Writes to absent rows stay quiet, while a read that
 * demands exactly one row throws.
 */
#include <gtest/gtest.h>

#include "appmanagement/store/StoreFixture.hpp"
#include "foundation/Failure.hpp"

namespace tarvo::appmanagement {
namespace {

class RecordStateQueriesTest : public StoreFixture {
  protected:
    // Gives each record as id@date, such as "b@3000", so one comparison covers both the order and
    // the dates. The application and the user are fixed, which leaves type and limit to vary.
    std::vector<std::string> listed(std::int64_t limit, const std::string& type = "1") {
        std::vector<std::string> out;
        for (const auto& r :
             records().selectRecordMA("app", "user", type, limit)->executeAsList()) {
            out.push_back(r.id + "@" + std::to_string(r.date));
        }
        return out;
    }
};

TEST_F(RecordStateQueriesTest, RecordsListNewestFirstWithinTheLimit) {
    records().insertRecordMA("app", "user", "a", "da", "1", 1000);
    records().insertRecordMA("app", "user", "b", "db", "1", 3000);
    records().insertRecordMA("app", "user", "c", "dc", "1", 2000);
    // This and the next record have the latest dates, so either would lead the list if type or
    // user were not filtered.
    records().insertRecordMA("app", "user", "x", "dx", "2", 9000);   // other type
    records().insertRecordMA("app", "other", "y", "dy", "1", 9000);  // other user

    EXPECT_EQ(listed(10), (std::vector<std::string>{"b@3000", "c@2000", "a@1000"}));
    EXPECT_EQ(listed(2), (std::vector<std::string>{"b@3000", "c@2000"}));
    // Zero gives no rows, while a negative limit lifts the bound, as LIMIT does in SQLite.
    EXPECT_EQ(listed(0), std::vector<std::string>{});
    EXPECT_EQ(listed(-1).size(), 3u);

    // Adding the same record again replaces data and date and moves it to the front.
    records().insertRecordMA("app", "user", "a", "new", "1", 5000);
    EXPECT_EQ(listed(1), std::vector<std::string>{"a@5000"});
    EXPECT_EQ(records().selectRecordMA("app", "user", "1", 1)->executeAsOne(),
              (Record{"app", "user", "a", "new", "1", 5000}));
}

TEST_F(RecordStateQueriesTest, DeleteRemovesOneRecordAndUpdateFailsOnSharedKey) {
    records().insertRecordMA("app", "user", "a", "da", "1", 1000);
    // The same id under another type is a record of its own, since the type is part of the key.
    records().insertRecordMA("app", "user", "a", "da", "2", 1000);
    records().deleteRecordMA("app", "user", "a", "1");
    EXPECT_EQ(listed(-1, "1"), std::vector<std::string>{});
    EXPECT_EQ(listed(-1, "2").size(), 1u);

    // New id, data and date come first, then the application, user and type to match. No old id is
    // given, so every record of that type is rewritten: here a becomes z.
    records().updateRecordMA("z", "dz", 7000, "app", "user", "2");
    EXPECT_EQ(listed(-1, "2"), std::vector<std::string>{"z@7000"});

    records().insertRecordMA("app", "user", "b", "db", "2", 1000);
    try {
        // Records z and b both match, and both would get the id "same".
        records().updateRecordMA("same", "d", 1, "app", "user", "2");
        FAIL() << "two records were given one key";
    } catch (const foundation::Failure& failure) {
        EXPECT_EQ(failure.typeName(), "SQLiteException");
        EXPECT_NE(failure.messageOrNull().find("UNIQUE constraint failed"), std::string::npos);
    }
    EXPECT_EQ(listed(-1, "2").size(), 2u);  // the whole statement was undone
}

TEST_F(RecordStateQueriesTest, StateInsertReplacesAndMissingIdsAreQuiet) {
    states().insertState("k", "v1");
    states().insertState("k", "v2");
    EXPECT_EQ(states().select("k")->executeAsOne(), (StateRow{"k", "v2"}));
    states().updateState("v3", "k");
    EXPECT_EQ(states().select("k")->executeAsOne().data, "v3");

    EXPECT_NO_THROW(states().updateState("x", "missing"));
    EXPECT_NO_THROW(states().deleteState("missing"));
    // The update of the missing id must not have added a row, so k is the only one.
    EXPECT_EQ(file_.value("SELECT count(*) FROM state"), "1");
    states().deleteState("k");
    EXPECT_EQ(states().select("k")->executeAsOneOrNull(), std::nullopt);
}

TEST_F(RecordStateQueriesTest, SingleRowReadOfMissingIdNamesTheQuery) {
    try {
        states().select("missing")->executeAsOne();
        FAIL();
    } catch (const foundation::Failure& failure) {
        EXPECT_NE(failure.messageOrNull().find("State:select"), std::string::npos);
    }
}

TEST_F(RecordStateQueriesTest, StateMapperAndListener) {
    // Declared before the query that will refer to it, so it outlives that query.
    struct Listener : QueryListener {
        void queryResultsChanged() override { ++count; }
        int count = 0;
    } listener;
    auto query = states().select<std::string>(
        "k", [](const std::string& id, const std::string& data) { return id + "=" + data; });
    query->addListener(listener);
    states().insertState("k", "v");
    states().updateState("w", "k");
    states().deleteState("other");
    records().insertRecordMA("a", "u", "i", "d", "1", 1);  // another table's list
    // Two writes to k and the delete of an absent id make three; the record belongs to another
    // table and adds nothing.
    EXPECT_EQ(listener.count, 3);
    // The row was not there when the query was made; its read below still finds it.
    states().insertState("k", "v");
    EXPECT_EQ(query->executeAsOne(), "k=v");
    EXPECT_EQ(query->text(), "State:select");
}

}  // namespace
}  // namespace tarvo::appmanagement
