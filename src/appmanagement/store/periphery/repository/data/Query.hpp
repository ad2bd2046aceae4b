#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "appmanagement/store/periphery/repository/data/QueryBase.hpp"
#include "foundation/Failure.hpp"

namespace tarvo::appmanagement {

// The failure of executeAsOne when the read found no row, and whether a failure is that one.
inline foundation::Failure noRow(const std::string& queryText) {
    return foundation::Failure("NullValueException", "Query " + queryText + " returned no row");
}
inline bool isNoRow(const foundation::Failure& failure) {
    return failure.typeName() == "NullValueException" && failure.message() &&
           failure.message()->ends_with(" returned no row");
}

// A read of the database that yields rows of type T. Every read runs the statement again;
// nothing is cached. Statement failures and NULL values throw a Failure.
template <class T>
class Query final : public QueryBase {
  public:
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
        run([&](SqlCursor& cursor) {
            if constexpr (std::is_default_constructible_v<T>) {
                if (filler_) {
                    while (cursor.next()) filler_(cursor, rows.emplace_back());
                    return;
                }
            }
            while (cursor.next()) rows.push_back(mapper_(cursor));
        });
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
        run([&](SqlCursor& cursor) {
            if (!cursor.next()) return;
            row.emplace(mapper_(cursor));
            if (cursor.next()) {
                throw foundation::Failure("IllegalStateException",
                                          "Query " + text() + " returned more than one row");
            }
        });
        return row;
    }

  private:
    Mapper mapper_;
    Filler filler_;
};

}  // namespace tarvo::appmanagement
