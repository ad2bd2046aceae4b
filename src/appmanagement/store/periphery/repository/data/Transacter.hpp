#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tarvo::appmanagement {

class SqliteDriver;

// What the database and its query groups share: the driver they run on and its transaction.
class Transacter {
  public:
    explicit Transacter(std::shared_ptr<SqliteDriver> driver) : driver_(std::move(driver)) {}
    virtual ~Transacter() = default;
    Transacter(const Transacter&) = delete;
    Transacter& operator=(const Transacter&) = delete;

    // Runs `body` in one SQLite transaction; change announcements of the writes inside it wait
    // for the commit. A failure of `body` rolls back and propagates.
    void transaction(const std::function<void()>& body);
    // The driver's count of ended writes (SqliteDriver::writes).
    std::uint64_t writes() const;
    // Whether the calling thread runs a transaction on the driver.
    bool inTransaction() const;

  protected:
    SqliteDriver& driver() const { return *driver_; }
    const std::shared_ptr<SqliteDriver>& sharedDriver() const { return driver_; }

  private:
    std::shared_ptr<SqliteDriver> driver_;
};

}  // namespace tarvo::appmanagement
