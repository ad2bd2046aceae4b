#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/record/Identity.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The in-memory result of a catalogue command. A plain object: equal only to itself, no JSON
// form. `data` and `url` are filled after construction by the command that has them.
struct ResponseBoolean : record::Identity<ResponseBoolean> {
    static constexpr std::string_view kQualifiedName =
        "com.orvalis.microapps.appmanagement.core.domain.ResponseBoolean";

    bool status = false;
    std::optional<std::string> message;
    std::optional<std::string> data;
    std::optional<std::string> url;

    explicit ResponseBoolean(bool status, std::optional<std::string> message = std::nullopt,
                             std::optional<std::string> data = std::nullopt,
                             std::optional<std::string> url = std::nullopt)
        : status(status), message(std::move(message)), data(std::move(data)), url(std::move(url)) {}
};

}  // namespace tarvo::appmanagement
