#pragma once

#include <functional>
#include <memory>
#include <string>

#include "appmanagement/store/periphery/repository/data/Query.hpp"
#include "appmanagement/store/periphery/repository/data/QuerySource.hpp"
#include "appmanagement/store/periphery/repository/data/StateRow.hpp"
#include "appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

// Receives the two columns of a state row.
template <class T>
using StateMapper = std::function<T(const std::string& id, const std::string& data)>;

// The statements of table state (plain key-value entries). Failures of SQLite propagate as
// Failure; a NULL column fails the read.
class StateQueries : public Transacter {
  public:
    using Transacter::Transacter;

    template <class T>
    std::shared_ptr<Query<T>> select(const std::string& id, StateMapper<T> mapper) const {
        return selectSource(id).template with<T>([mapper = std::move(mapper)](SqlCursor& c) {
            return mapper(c.requireString(0), c.requireString(1));
        });
    }
    std::shared_ptr<Query<StateRow>> select(const std::string& id) const {
        return select<StateRow>(id, [](const std::string& rowId, const std::string& data) {
            return StateRow{rowId, data};
        });
    }

    // Adds the entry or replaces its data.
    virtual void insertState(const std::string& id, const std::string& data) = 0;
    virtual void updateState(const std::string& data, const std::string& id) = 0;
    virtual void deleteState(const std::string& id) = 0;

  protected:
    virtual QuerySource selectSource(const std::string& id) const = 0;
};

}  // namespace tarvo::appmanagement
