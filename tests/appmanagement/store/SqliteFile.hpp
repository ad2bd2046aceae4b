/*
 * Opens a connection of its own to a SQLite file, creating the file when it is absent, and runs
 * SQL text on it. Statements go through exec and queries through rows, with value as a shortcut on
 * top of rows. A failed open, exec or prepare becomes a std::runtime_error, and the destructor
 * closes the connection, so the object cannot be copied.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::testing {

// A separate connection to a database file, to look at or tamper with what the store wrote.
class SqliteFile {
  public:
    explicit SqliteFile(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + path.string());
        }
        // Lets a call wait up to 2500 ms for another connection's lock before it gives up as busy.
        sqlite3_busy_timeout(db_, 2500);
    }
    ~SqliteFile() { sqlite3_close(db_); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before the free below, which releases SQLite's buffer.
            std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }

    // Every row of a query, each column as its text or "NULL".
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + sql);
        }
        std::vector<std::vector<std::string>> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                auto text = sqlite3_column_text(statement, i);
                // SQL NULL arrives as a null pointer. The text is copied because the next step
                // invalidates it.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return result;
    }

    // No rows gives "", while a NULL cell gives "NULL".
    std::string value(const std::string& sql) {
        auto all = rows(sql);
        return all.empty() || all[0].empty() ? "" : all[0][0];
    }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace tarvo::testing
