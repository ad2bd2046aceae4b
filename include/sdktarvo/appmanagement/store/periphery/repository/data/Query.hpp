#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/QueryBase.hpp"
#include "sdktarvo/foundation/Failure.hpp"

namespace tarvo::appmanagement {

// The failure of executeAsOne when the read found no row, and whether a failure is that one.
SDKT_EXPORT foundation::Failure noRow(const std::string& queryText);
SDKT_EXPORT bool isNoRow(const foundation::Failure& failure);

// A read of the database that yields rows of type T: the query groups' selects return one, and
// the statement runs at each read of it, never before; nothing is cached. Reading fails with a
// Failure: "SQLiteException" when SQLite fails the statement, "NullValueException" for a NULL
// in a column that must hold a value or, from executeAsOne, for no row ("Query " + text() +
// " returned no row"), and "IllegalStateException" for more than one row where at most one
// is read. An exception thrown by the mapper propagates as it is.
template <class T>
class Query final : public QueryBase {
  public:
    // The library's own row readers; a host maps rows with the groups' mappers.
    using Mapper = std::function<T(SqlCursor&)>;
    // Fills a default-made row from the cursor in place: no row is moved into the list after.
    using Filler = std::function<void(SqlCursor&, T&)>;

    Query(std::shared_ptr<LiveQueryList> list, std::string label, Runner runner, Mapper mapper)
        : QueryBase(std::move(list), std::move(label), std::move(runner)),
          mapper_(std::move(mapper)) {}

    static std::shared_ptr<Query> filledBy(std::shared_ptr<LiveQueryList> list, std::string label,
                                           Runner runner, Filler filler) {
        auto query = std::make_shared<Query>(std::move(list), std::move(label), std::move(runner),
                                             [filler](SqlCursor& cursor) {
                                                 T row{};
                                                 filler(cursor, row);
                                                 return row;
                                             });
        query->filler_ = std::move(filler);
        return query;
    }

    // Every row, in the order SQLite returns them.
    std::vector<T> executeAsList() const {
        std::vector<T> rows;
        if constexpr (std::is_default_constructible_v<T>) {
            if (filler_) {
                forEachRow([&](SqlCursor& cursor) { filler_(cursor, rows.emplace_back()); });
                return rows;
            }
        }
        forEachRow([&](SqlCursor& cursor) { rows.push_back(mapper_(cursor)); });
        return rows;
    }

    // The one row; fails when there is none or more than one.
    T executeAsOne() const {
        auto row = executeAsOneOrNull();
        if (!row) throw noRow(text());
        return std::move(*row);
    }

    // The one row, or absent when there is none; fails when there is more than one.
    std::optional<T> executeAsOneOrNull() const {
        std::optional<T> row;
        readOne([&](SqlCursor& cursor) { row.emplace(mapper_(cursor)); });
        return row;
    }

  private:
    Mapper mapper_;
    Filler filler_;
};

// A read of a query group before its row type is chosen: the statement with its arguments,
// the live list it joins and its label. The group's typed reads wrap it with a row reader.
struct QuerySource {
    std::shared_ptr<LiveQueryList> list;
    std::string label;
    QueryBase::Runner runner;

    template <class T>
    std::shared_ptr<Query<T>> filledBy(typename Query<T>::Filler filler) && {
        return Query<T>::filledBy(std::move(list), std::move(label), std::move(runner),
                                  std::move(filler));
    }

    template <class T>
    std::shared_ptr<Query<T>> with(typename Query<T>::Mapper mapper) && {
        return std::make_shared<Query<T>>(std::move(list), std::move(label), std::move(runner),
                                          std::move(mapper));
    }
};

}  // namespace tarvo::appmanagement
