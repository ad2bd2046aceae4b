#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "appmanagement/store/periphery/repository/data/Query.hpp"
#include "appmanagement/store/periphery/repository/data/QuerySource.hpp"
#include "appmanagement/store/periphery/repository/data/Record.hpp"
#include "appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

// Receives the six columns of a record row in table order.
template <class T>
using RecordMAMapper =
    std::function<T(const std::string& idApp, const std::string& userId, const std::string& id,
                    const std::string& data, const std::string& type, std::int64_t date)>;

// The statements of table record (favourites and recents). Failures of SQLite propagate as
// Failure; a NULL column fails the read.
class RecordMAQueries : public Transacter {
  public:
    using Transacter::Transacter;

    // The records of one app, user and type, newest date first, at most `value` of them (a
    // negative value means all).
    template <class T>
    std::shared_ptr<Query<T>> selectRecordMA(const std::string& idApp, const std::string& userId,
                                             const std::string& type, std::int64_t value,
                                             RecordMAMapper<T> mapper) const {
        return selectRecordMASource(idApp, userId, type, value)
            .template with<T>([mapper = std::move(mapper)](SqlCursor& c) {
                return mapper(c.requireString(0), c.requireString(1), c.requireString(2),
                              c.requireString(3), c.requireString(4), c.requireLong(5));
            });
    }
    std::shared_ptr<Query<Record>> selectRecordMA(const std::string& idApp,
                                                  const std::string& userId,
                                                  const std::string& type,
                                                  std::int64_t value) const {
        return selectRecordMA<Record>(idApp, userId, type, value,
                                      [](auto&&... columns) { return Record{columns...}; });
    }

    // Replaces the record with the same idApp, id, userId and type.
    virtual void insertRecordMA(const std::string& idApp, const std::string& userId,
                                const std::string& id, const std::string& data,
                                const std::string& type, std::int64_t date) = 0;
    // Sets id, data and date on every record of the app, user and type.
    virtual void updateRecordMA(const std::string& id, const std::string& data, std::int64_t date,
                                const std::string& idApp, const std::string& userId,
                                const std::string& type) = 0;
    virtual void deleteRecordMA(const std::string& idApp, const std::string& userId,
                                const std::string& id, const std::string& type) = 0;

  protected:
    virtual QuerySource selectRecordMASource(const std::string& idApp, const std::string& userId,
                                             const std::string& type, std::int64_t value) const = 0;
};

}  // namespace tarvo::appmanagement
