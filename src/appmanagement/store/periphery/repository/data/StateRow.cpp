/*
 * Text and hash are built from the same prefix and the same columns in the same order, so a new
 * column must be added to both.
 */
#include "appmanagement/store/periphery/repository/data/StateRow.hpp"

#include "appmanagement/store/periphery/repository/data/RowFormat.hpp"

namespace tarvo::appmanagement {

std::string StateRow::text() const {
    return RowFormat("State.Impl [").add("id", id).add("data", data).text();
}

std::size_t StateRow::hashCode() const {
    return RowFormat("State.Impl [").add("id", id).add("data", data).hash();
}

}  // namespace tarvo::appmanagement
