#pragma once

#include <string>
#include <utility>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// What the balance operation answers: the gateway's body or one of its fixed error texts.
struct CheckBalanceResponseChild : record::Identity<CheckBalanceResponseChild> {
    std::string response;

    explicit CheckBalanceResponseChild(std::string response) : response(std::move(response)) {}

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.corefunctionality.model.CheckBalanceResponseChild",
            record::required("response", &CheckBalanceResponseChild::response));
    }
};

}  // namespace tarvo::corefunctionality
