#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "appmanagement/store/SqliteFile.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/DatabaseImpl.hpp"
#include "platform/TempDirectory.hpp"

namespace tarvo::appmanagement {

// A catalogue database in a fresh temp directory, and a second plain connection to its file.
class StoreFixture : public ::testing::Test {
  protected:
    StoreFixture()
        : helper_(dir_.path()),
          db_(DatabaseImpl::of(helper_.createDb())),
          file_(helper_.databasePath()) {}

    ApplicationQueriesImpl& apps() { return db_->applicationQueries(); }
    RecordMAQueries& records() { return db_->recordMAQueries(); }
    StateQueries& states() { return db_->stateQueries(); }

    tarvo::testing::TempDirectory dir_;
    DBHelper helper_;
    std::shared_ptr<DatabaseImpl> db_;
    tarvo::testing::SqliteFile file_;
};

}  // namespace tarvo::appmanagement
