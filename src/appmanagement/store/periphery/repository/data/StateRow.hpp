#pragma once

#include <cstddef>
#include <string>

namespace tarvo::appmanagement {

// One row of table state: a plain key-value entry.
struct StateRow {
    std::string id;
    std::string data;

    bool operator==(const StateRow&) const = default;
    // "State.Impl [", one "  name: value" line per column, "]".
    std::string text() const;
    std::size_t hashCode() const;
};

}  // namespace tarvo::appmanagement
