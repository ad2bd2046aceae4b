#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Query.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/StateRow.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

// Receives the two columns of a state row.
template <class T>
using StateMapper = std::function<T(const std::string& id, const std::string& data)>;

// The statements of table state (plain key-value entries, those of "SET_STATE"; the encrypted
// ones live in the keychain). Each write tells the listeners of select's query objects once it
// committed. A statement SQLite fails throws a Failure ("SQLiteException"); a NULL column fails
// the read ("NullValueException"). One group per Database, living as long as it.
class SDKT_EXPORT StateQueries : public Transacter {
  public:
    using Transacter::Transacter;

    template <class T>
    std::shared_ptr<Query<T>> select(const std::string& id, StateMapper<T> mapper) const {
        return selectSource(id).template with<T>([mapper = std::move(mapper)](SqlCursor& cursor) {
            const StateRow r = readRow(cursor);
            return mapper(r.id, r.data);
        });
    }
    std::shared_ptr<Query<StateRow>> select(const std::string& id) const {
        return selectSource(id).with<StateRow>(&readRow);
    }

    // Adds the entry or replaces its data.
    virtual void insertState(const std::string& id, const std::string& data) = 0;
    virtual void updateState(const std::string& data, const std::string& id) = 0;
    virtual void deleteState(const std::string& id) = 0;

  protected:
    virtual QuerySource selectSource(const std::string& id) const = 0;

  private:
    static StateRow readRow(SqlCursor& cursor);
};

}  // namespace tarvo::appmanagement
