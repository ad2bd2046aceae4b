#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <string>

#include "sdktarvo/Export.hpp"

namespace tarvo::appmanagement {

// One row of table state: a plain key-value entry.
struct SDKT_EXPORT StateRow {
    std::string id;
    std::string data;

    bool operator==(const StateRow&) const = default;
    // "State.Impl [", one "  name: value" line per column, "]".
    std::string text() const;
    std::size_t hashCode() const;
};

}  // namespace tarvo::appmanagement
