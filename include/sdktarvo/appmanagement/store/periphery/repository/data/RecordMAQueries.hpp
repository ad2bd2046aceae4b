#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Query.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Record.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

// Receives the six columns of a record row in table order.
template <class T>
using RecordMAMapper =
    std::function<T(const std::string& idApp, const std::string& userId, const std::string& id,
                    const std::string& data, const std::string& type, std::int64_t date)>;

// The statements of table record (favourites and recents, type "1" and "2"). Each write tells
// the listeners of selectRecordMA's query objects once it committed. A statement SQLite fails
// throws a Failure ("SQLiteException"); a NULL column fails the read ("NullValueException").
// One group per Database, living as long as it.
class SDKT_EXPORT RecordMAQueries : public Transacter {
  public:
    using Transacter::Transacter;

    // The records of one app, user and type, newest date first, at most `value` of them (a
    // negative value means all).
    template <class T>
    std::shared_ptr<Query<T>> selectRecordMA(const std::string& idApp, const std::string& userId,
                                             const std::string& type, std::int64_t value,
                                             RecordMAMapper<T> mapper) const {
        return selectRecordMASource(idApp, userId, type, value)
            .template with<T>([mapper = std::move(mapper)](SqlCursor& cursor) {
                const Record r = readRow(cursor);
                return mapper(r.idApp, r.userId, r.id, r.data, r.type, r.date);
            });
    }
    std::shared_ptr<Query<Record>> selectRecordMA(const std::string& idApp,
                                                  const std::string& userId,
                                                  const std::string& type,
                                                  std::int64_t value) const {
        return selectRecordMASource(idApp, userId, type, value).with<Record>(&readRow);
    }

    // Replaces the record with the same idApp, id, userId and type.
    virtual void insertRecordMA(const std::string& idApp, const std::string& userId,
                                const std::string& id, const std::string& data,
                                const std::string& type, std::int64_t date) = 0;
    // Sets id, data and date on every record of the app, user and type; SQLite rejects the
    // whole statement when that gives two records the same key.
    virtual void updateRecordMA(const std::string& id, const std::string& data, std::int64_t date,
                                const std::string& idApp, const std::string& userId,
                                const std::string& type) = 0;
    virtual void deleteRecordMA(const std::string& idApp, const std::string& userId,
                                const std::string& id, const std::string& type) = 0;

  protected:
    virtual QuerySource selectRecordMASource(const std::string& idApp, const std::string& userId,
                                             const std::string& type, std::int64_t value) const = 0;

  private:
    static Record readRow(SqlCursor& cursor);
};

}  // namespace tarvo::appmanagement
