#include "appmanagement/store/periphery/repository/data/DatabaseImpl.hpp"

namespace tarvo::appmanagement {

DatabaseImpl::DatabaseImpl(std::shared_ptr<SqliteDriver> driver)
    : Database(driver),
      applicationQueries_(std::make_unique<ApplicationQueriesImpl>(*this, driver)),
      recordMAQueries_(std::make_unique<RecordMAQueriesImpl>(*this, driver)),
      stateQueries_(std::make_unique<StateQueriesImpl>(*this, driver)),
      appListQueries_(std::make_unique<AppListQueriesImpl>(driver)) {}

std::shared_ptr<Database> Database::create(std::shared_ptr<SqliteDriver> driver) {
    return std::make_shared<DatabaseImpl>(std::move(driver));
}

std::shared_ptr<Database> createDatabase(std::shared_ptr<SqliteDriver> driver) {
    return Database::create(std::move(driver));
}

}  // namespace tarvo::appmanagement
