/*
 * Declares the record queries bound to one driver, with the live list that connects its reads to
 * its writes. The public writes go through write, which executes and then notifies; reads hand the
 * list on inside their QuerySource.
 */
#pragma once

#include <memory>

#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"
#include "appmanagement/store/periphery/repository/data/QuerySource.hpp"
#include "appmanagement/store/periphery/repository/data/RecordMAQueries.hpp"

namespace tarvo::appmanagement {

class Database;

// The record statements over one driver.
class RecordMAQueriesImpl final : public RecordMAQueries {
  public:
    RecordMAQueriesImpl(Database& database, std::shared_ptr<SqliteDriver> driver);

    void insertRecordMA(const std::string& idApp, const std::string& userId, const std::string& id,
                        const std::string& data, const std::string& type,
                        std::int64_t date) override;
    void updateRecordMA(const std::string& id, const std::string& data, std::int64_t date,
                        const std::string& idApp, const std::string& userId,
                        const std::string& type) override;
    void deleteRecordMA(const std::string& idApp, const std::string& userId, const std::string& id,
                        const std::string& type) override;

    Database& database() const { return database_; }

  protected:
    QuerySource selectRecordMASource(const std::string& idApp, const std::string& userId,
                                     const std::string& type, std::int64_t value) const override;

  private:
    void write(int key, const char* sql, int parameters, const SqlBinder& binder);

    // Held by reference and not owned, so the Database must outlive any use of it through this
    // object.
    Database& database_;
    // Shared with the queries made here, so the list stays alive while one of them may still have
    // to leave it.
    std::shared_ptr<LiveQueryList> selectRecordMA_;
};

}  // namespace tarvo::appmanagement
