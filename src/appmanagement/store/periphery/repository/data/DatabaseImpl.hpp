#pragma once

#include <cstdint>
#include <memory>

#include "appmanagement/store/periphery/repository/data/AppListQueriesImpl.hpp"
#include "appmanagement/store/periphery/repository/data/ApplicationQueriesImpl.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/periphery/repository/data/RecordMAQueriesImpl.hpp"
#include "appmanagement/store/periphery/repository/data/StateQueriesImpl.hpp"

namespace tarvo::appmanagement {

// The one kind of Database, with what the library's repository needs beyond the host's face:
// the list caches, a table of our own beside the three, the application statements that keep
// to them, and the driver's write count.
class DatabaseImpl final : public Database {
  public:
    explicit DatabaseImpl(std::shared_ptr<SqliteDriver> driver);

    // The library's face of a database that DBHelper::createDb or createDatabase made; a host
    // may implement Database, but only those two make one the library runs on. Throws a
    // Failure for any other.
    static std::shared_ptr<DatabaseImpl> of(std::shared_ptr<Database> database);

    ApplicationQueriesImpl& applicationQueries() const override { return *applicationQueries_; }
    RecordMAQueries& recordMAQueries() const override { return *recordMAQueries_; }
    StateQueries& stateQueries() const override { return *stateQueries_; }
    AppListQueries& appListQueries() const { return *appListQueries_; }

    // The driver's count of ended writes (SqliteDriver::writes).
    std::uint64_t writes() const;
    // Whether the calling thread runs a transaction on the driver.
    bool inTransaction() const;

  private:
    std::unique_ptr<ApplicationQueriesImpl> applicationQueries_;
    std::unique_ptr<RecordMAQueriesImpl> recordMAQueries_;
    std::unique_ptr<StateQueriesImpl> stateQueries_;
    std::unique_ptr<AppListQueriesImpl> appListQueries_;
};

// A new database over an open driver; no other effect.
std::shared_ptr<Database> createDatabase(std::shared_ptr<SqliteDriver> driver);

}  // namespace tarvo::appmanagement
