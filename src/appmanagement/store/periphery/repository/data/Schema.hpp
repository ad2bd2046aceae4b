#pragma once

#include <cstdint>
#include <span>

namespace tarvo::appmanagement {

class SqliteDriver;

// The catalogue's tables and indexes, version 1. Shared and stateless.
class Schema {
  public:
    static const Schema& instance();

    std::int64_t version() const { return 1; }
    // The statements that create the version's three tables and three indexes, in order.
    std::span<const char* const> createStatements() const;
    // Creates the three tables and three indexes; fails when one exists already.
    void create(SqliteDriver& driver) const;
    // Brings an older file to `newVersion`. Version 1 is the first, so there is nothing to do.
    void migrate(SqliteDriver& driver, std::int64_t oldVersion, std::int64_t newVersion) const;
    // Creates the tables of our own that the file lacks, beside the version's tables (which
    // stay as they are, and so does the version). Runs at every open.
    void addOwnTables(SqliteDriver& driver) const;

  private:
    Schema() = default;
};

}  // namespace tarvo::appmanagement
