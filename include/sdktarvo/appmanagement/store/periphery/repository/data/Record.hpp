#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"

namespace tarvo::appmanagement {

// One row of table record: a favourite or recent entry of a user in a micro-app.
struct SDKT_EXPORT Record {
    std::string idApp;
    std::string userId;
    std::string id;
    std::string data;
    std::string type;
    std::int64_t date = 0;

    bool operator==(const Record&) const = default;
    // "Record.Impl [", one "  name: value" line per column, "]".
    std::string text() const;
    std::size_t hashCode() const;
};

}  // namespace tarvo::appmanagement
