#pragma once

#include <memory>

#include "appmanagement/store/periphery/repository/data/AppListQueriesImpl.hpp"
#include "appmanagement/store/periphery/repository/data/ApplicationQueriesImpl.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/periphery/repository/data/RecordMAQueriesImpl.hpp"
#include "appmanagement/store/periphery/repository/data/StateQueriesImpl.hpp"

namespace tarvo::appmanagement {

class DatabaseImpl final : public Database {
  public:
    explicit DatabaseImpl(std::shared_ptr<SqliteDriver> driver);

    ApplicationQueries& applicationQueries() const override { return *applicationQueries_; }
    RecordMAQueries& recordMAQueries() const override { return *recordMAQueries_; }
    StateQueries& stateQueries() const override { return *stateQueries_; }
    AppListQueries& appListQueries() const override { return *appListQueries_; }

  private:
    std::unique_ptr<ApplicationQueriesImpl> applicationQueries_;
    std::unique_ptr<RecordMAQueriesImpl> recordMAQueries_;
    std::unique_ptr<StateQueriesImpl> stateQueries_;
    std::unique_ptr<AppListQueriesImpl> appListQueries_;
};

}  // namespace tarvo::appmanagement
