/*
 * Packs one SQL read into a QuerySource: the live list, the label and a runner that executes the
 * statement when a query asks for rows.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "appmanagement/store/periphery/repository/data/Query.hpp"
#include "appmanagement/store/periphery/repository/data/SqlPreparedStatement.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

// A read that runs `sql` on the driver with `binder`, joining `list` when it gets listeners.
inline QuerySource querySourceOf(std::shared_ptr<LiveQueryList> list, std::string label,
                                 std::shared_ptr<SqliteDriver> driver, std::optional<int> key,
                                 std::string sql, int parameters, SqlBinder binder) {
    // The runner owns its SQL and binder and shares the driver, so it can run repeatedly after
    // this function has returned; building it reads nothing.
    QueryBase::Runner runner = [driver = std::move(driver), key, sql = std::move(sql), parameters,
                                binder = std::move(binder)](const SqlCursorConsumer& c) {
        driver->executeQuery(key, sql, parameters, binder, c);
    };
    return {std::move(list), std::move(label), std::move(runner)};
}

}  // namespace tarvo::appmanagement
