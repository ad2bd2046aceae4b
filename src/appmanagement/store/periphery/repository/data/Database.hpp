#pragma once

#include <memory>

#include "appmanagement/store/periphery/repository/data/AppListQueries.hpp"
#include "appmanagement/store/periphery/repository/data/ApplicationQueries.hpp"
#include "appmanagement/store/periphery/repository/data/RecordMAQueries.hpp"
#include "appmanagement/store/periphery/repository/data/Schema.hpp"
#include "appmanagement/store/periphery/repository/data/StateQueries.hpp"
#include "appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

class SqliteDriver;

// The catalogue database: its three query groups over one open driver, and the group of the
// list caches, a table of our own beside them.
class Database : public Transacter {
  public:
    using Transacter::Transacter;

    virtual ApplicationQueries& applicationQueries() const = 0;
    virtual RecordMAQueries& recordMAQueries() const = 0;
    virtual StateQueries& stateQueries() const = 0;
    virtual AppListQueries& appListQueries() const = 0;

    static const Schema& schema() { return Schema::instance(); }
    // A new database over an open driver.
    static std::shared_ptr<Database> create(std::shared_ptr<SqliteDriver> driver);
};

// A new database over an open driver; no other effect.
std::shared_ptr<Database> createDatabase(std::shared_ptr<SqliteDriver> driver);

}  // namespace tarvo::appmanagement
