#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>

#include "sdktarvo/Export.hpp"

namespace tarvo::appmanagement {

class SqliteDriver;

// What the database and its query groups share: the connections they run on and their
// transaction. Any thread may run statements: each connection serves one caller at a time and
// the others wait (SQLite's busy time-out of 2500 ms covers other connections to the file).
// The library itself runs them on its main thread only.
class SDKT_EXPORT Transacter {
  public:
    explicit Transacter(std::shared_ptr<SqliteDriver> driver) : driver_(std::move(driver)) {}
    virtual ~Transacter();
    Transacter(const Transacter&) = delete;
    Transacter& operator=(const Transacter&) = delete;

    // Runs `body` in one SQLite transaction, on the calling thread, and commits it when `body`
    // returns. The change announcements of the writes inside it wait for the commit, one per
    // watched query however many writes told it; a failure of `body` rolls back, drops them and
    // propagates. A transaction begun inside another one on the same thread joins it.
    void transaction(const std::function<void()>& body);

  protected:
    SqliteDriver& driver() const { return *driver_; }
    const std::shared_ptr<SqliteDriver>& sharedDriver() const { return driver_; }

  private:
    std::shared_ptr<SqliteDriver> driver_;
};

}  // namespace tarvo::appmanagement
