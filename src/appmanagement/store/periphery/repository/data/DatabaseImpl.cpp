#include "appmanagement/store/periphery/repository/data/DatabaseImpl.hpp"

#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"
#include "foundation/Failure.hpp"

namespace tarvo::appmanagement {

DatabaseImpl::DatabaseImpl(std::shared_ptr<SqliteDriver> driver)
    : Database(driver),
      applicationQueries_(std::make_unique<ApplicationQueriesImpl>(*this, driver)),
      recordMAQueries_(std::make_unique<RecordMAQueriesImpl>(*this, driver)),
      stateQueries_(std::make_unique<StateQueriesImpl>(*this, driver)),
      appListQueries_(std::make_unique<AppListQueriesImpl>(driver)) {}

std::shared_ptr<DatabaseImpl> DatabaseImpl::of(std::shared_ptr<Database> database) {
    auto ours = std::dynamic_pointer_cast<DatabaseImpl>(std::move(database));
    if (!ours) {
        throw foundation::Failure("IllegalArgumentException",
                                  "The catalogue runs on a database that DBHelper opened");
    }
    return ours;
}

std::uint64_t DatabaseImpl::writes() const {
    return driver().writes();
}

bool DatabaseImpl::inTransaction() const {
    return driver().inTransaction();
}

std::shared_ptr<Database> createDatabase(std::shared_ptr<SqliteDriver> driver) {
    return std::make_shared<DatabaseImpl>(std::move(driver));
}

}  // namespace tarvo::appmanagement
