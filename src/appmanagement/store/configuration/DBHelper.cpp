#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/DatabaseImpl.hpp"
#include "appmanagement/store/periphery/repository/data/Schema.hpp"

#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"
#include "foundation/Failure.hpp"
#include "foundation/MadeFailure.hpp"
#include "platform/DurableFiles.hpp"
#include "platform/LogLine.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::appmanagement {

DBHelper::DBHelper() : DBHelper(platform::SdkConfig::defaultDataDirectory()) {}

DBHelper::DBHelper(std::filesystem::path baseDirectory) : base_(std::move(baseDirectory)) {}

std::filesystem::path DBHelper::databasePath() const {
    return base_ / "databases" / kFileName;
}

std::shared_ptr<Database> DBHelper::createDb() const {
    auto path = databasePath();
    const auto directory = path.parent_path();
    // State, favourites and recents are the user's: the directory is its owner's alone, and
    // the files SQLite makes there are 0600 (see SqliteConnection).
    const auto outcome = platform::ensurePrivateDirectory(directory);
    switch (outcome.state) {
        case platform::PrivateDirectory::ready:
            break;
        case platform::PrivateDirectory::narrowed: {
            // Made before the rule: the files made then carry the wider rights too.
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
                platform::narrowToOwner(path.string() + suffix);
            }
            platform::printLine(
                "DBHelper: {} could be read by other users; it is now its owner's alone (0700) "
                "and so are the database's files (0600)",
                directory.string());
            break;
        }
        case platform::PrivateDirectory::failed:
            // The system's words for the reason; the directory is the host's.
            throw foundation::madeFailure("IOException", "Cannot create directory {}: {}",
                                          outcome.failedDirectory.string(),
                                          platform::shown(outcome.reason.message()));
    }
    return createDatabase(SqliteDriver::open(path.string(), Schema::instance()));
}

}  // namespace tarvo::appmanagement
