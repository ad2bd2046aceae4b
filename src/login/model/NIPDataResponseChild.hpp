/*
 * Holds a status, a message and optional data, and maps them to JSON keys of the same names
 * through one field table.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The outcome of a PIN creation, the answer of "createNIP". A plain object: equal only to
// itself.
struct NIPDataResponseChild : record::Identity<NIPDataResponseChild> {
    std::string status;
    std::string message;
    // The only member that may be missing; status and message must be present when the record is
    // read.
    std::optional<std::string> data;

    NIPDataResponseChild() = default;
    NIPDataResponseChild(std::string status, std::string message,
                         std::optional<std::string> data = std::nullopt)
        : status(std::move(status)), message(std::move(message)), data(std::move(data)) {}

    static constexpr auto fields() {
        using N = NIPDataResponseChild;
        // A member added to the struct stays out of the JSON until it is listed here.
        return record::fields("com.orvalis.microapps.login.model.NIPDataResponseChild",
                              record::required("status", &N::status),
                              record::required("message", &N::message),
                              record::optional("data", &N::data));
    }
};

}  // namespace tarvo::login
