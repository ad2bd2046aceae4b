#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"

namespace tarvo::appmanagement {

// One row of table application, its 20 columns in table order. NULL columns are absent
// values; embedded is true exactly when the stored integer is 1.
struct SDKT_EXPORT Application {
    std::string id;
    std::string physicalId;
    std::string name;
    std::optional<std::string> logo;
    std::string url;
    std::optional<std::string> status;
    std::optional<bool> embedded;
    std::optional<std::string> topBar;
    std::optional<std::string> tabBar;
    std::optional<std::string> exposedFunctionalities;
    std::optional<std::string> profileInformation;
    std::optional<std::string> resourceAccess;
    std::optional<std::string> applicationRelated;
    std::optional<std::string> functionalAccess;
    std::optional<std::string> idOpen;
    std::optional<std::string> icon;
    std::optional<std::string> iconMime;
    std::optional<std::string> category;
    std::optional<std::string> hash;
    std::optional<std::string> data;

    bool operator==(const Application&) const = default;
    // "Application.Impl [", one "  name: value" line per column, "]".
    std::string text() const;
    std::size_t hashCode() const;
};

}  // namespace tarvo::appmanagement
