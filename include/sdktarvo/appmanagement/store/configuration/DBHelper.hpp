#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <filesystem>
#include <memory>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Database.hpp"

namespace tarvo::appmanagement {

// Opens the catalogue database "<base>/databases/appdbV3.db". Holds no state but the base. The
// host hands one to the facade's start-up, which opens the database through it once; a host
// that opens the same base again reads and watches the very tables the library writes.
class SDKT_EXPORT DBHelper {
  public:
    static constexpr const char* kFileName = "appdbV3.db";

    // The library's default data directory as base.
    DBHelper();
    explicit DBHelper(std::filesystem::path baseDirectory);

    // Creates the directories and the file when missing, opens it in write-ahead-log mode with
    // a busy time-out of 2500 ms and brings its schema to version 1. Every call opens a new
    // driver; nothing closes one. Throws a Failure when the file cannot be opened or created,
    // or its version is newer than 1 ("Database version N newer than config version 1").
    std::shared_ptr<Database> createDb() const;

    std::filesystem::path databasePath() const;

  private:
    std::filesystem::path base_;
};

}  // namespace tarvo::appmanagement
