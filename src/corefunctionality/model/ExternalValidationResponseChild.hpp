#pragma once

#include <string>
#include <utility>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// What the validation operation answers: the gateway's body or one of its fixed error texts.
struct ExternalValidationResponseChild : record::Identity<ExternalValidationResponseChild> {
    std::string response;

    explicit ExternalValidationResponseChild(std::string response)
        : response(std::move(response)) {}

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.corefunctionality.model.ExternalValidationResponseChild",
            record::required("response", &ExternalValidationResponseChild::response));
    }
};

}  // namespace tarvo::corefunctionality
