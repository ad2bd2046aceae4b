#pragma once

#include <memory>
#include <optional>
#include <string>

#include "appmanagement/store/periphery/repository/data/Query.hpp"
#include "appmanagement/store/periphery/repository/data/SqlPreparedStatement.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

// A read of a query group before its row type is chosen: the statement with its arguments,
// the live list it joins and its label. The group's typed reads wrap it with a mapper.
struct QuerySource {
    std::shared_ptr<LiveQueryList> list;
    std::string label;
    QueryBase::Runner runner;

    // A read that runs `sql` on the driver with `binder`.
    static QuerySource of(std::shared_ptr<LiveQueryList> list, std::string label,
                          std::shared_ptr<SqliteDriver> driver, std::optional<int> key,
                          std::string sql, int parameters, SqlBinder binder) {
        QueryBase::Runner runner = [driver = std::move(driver), key, sql = std::move(sql),
                                    parameters,
                                    binder = std::move(binder)](const SqlCursorConsumer& c) {
            driver->executeQuery(key, sql, parameters, binder, c);
        };
        return {std::move(list), std::move(label), std::move(runner)};
    }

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
