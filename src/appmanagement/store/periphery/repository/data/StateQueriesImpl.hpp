/*
 * Declares the insert, update and delete statements of the state rows and the source the inherited
 * reads draw on.
 */
#pragma once

#include <memory>

#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"
#include "appmanagement/store/periphery/repository/data/QuerySource.hpp"
#include "appmanagement/store/periphery/repository/data/StateQueries.hpp"

namespace tarvo::appmanagement {

class Database;

// The state statements over one driver.
class StateQueriesImpl final : public StateQueries {
  public:
    StateQueriesImpl(Database& database, std::shared_ptr<SqliteDriver> driver);

    void insertState(const std::string& id, const std::string& data) override;
    // The data comes first here and the id second, the reverse of insertState; both are strings,
    // so swapped arguments still compile.
    void updateState(const std::string& data, const std::string& id) override;
    void deleteState(const std::string& id) override;

    Database& database() const { return database_; }

  protected:
    QuerySource selectSource(const std::string& id) const override;

  private:
    void write(int key, const char* sql, int parameters, const SqlBinder& binder);

    // Held by reference, so the database must outlive this object.
    Database& database_;
    std::shared_ptr<LiveQueryList> select_;
};

}  // namespace tarvo::appmanagement
