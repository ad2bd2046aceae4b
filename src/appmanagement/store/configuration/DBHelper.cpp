#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"

#include <system_error>

#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"
#include "foundation/Failure.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::appmanagement {

DBHelper::DBHelper() : DBHelper(platform::SdkConfig::defaultDataDirectory()) {}

DBHelper::DBHelper(std::filesystem::path baseDirectory) : base_(std::move(baseDirectory)) {}

std::filesystem::path DBHelper::databasePath() const {
    return base_ / "databases" / kFileName;
}

std::shared_ptr<Database> DBHelper::createDb() const {
    auto path = databasePath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw foundation::Failure(
            "IOException",
            "Cannot create directory " + path.parent_path().string() + ": " + error.message());
    }
    return createDatabase(SqliteDriver::open(path.string(), Database::schema()));
}

}  // namespace tarvo::appmanagement
