/*
 * Declares the concrete reads and writes of the stored application lists, tied together by one
 * list of live queries that both writes notify.
 */
#pragma once

#include <memory>

#include "appmanagement/store/periphery/repository/data/AppListQueries.hpp"
#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"

namespace tarvo::appmanagement {

// The list-cache statements over one driver.
class AppListQueriesImpl final : public AppListQueries {
  public:
    explicit AppListQueriesImpl(std::shared_ptr<SqliteDriver> driver);

    void insertAppList(const std::string& owner, const std::string& hash,
                       const std::string& list) override;
    void markLatest(const std::string& owner) override;

  protected:
    QuerySource selectSource(const std::string& owner) const override;
    QuerySource selectHashSource(const std::string& owner) const override;
    QuerySource selectLatestSource() const override;

  private:
    void write(int key, const char* sql, int parameters, const SqlBinder& binder);

    // Shared by all three selects, so an insert or a mark reaches them all without working out
    // which owners are affected.
    std::shared_ptr<LiveQueryList> select_ = std::make_shared<LiveQueryList>();
};

}  // namespace tarvo::appmanagement
