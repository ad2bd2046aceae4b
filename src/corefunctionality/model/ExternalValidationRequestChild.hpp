#pragma once

#include <optional>
#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// A document for the remote validator: the validator configuration to apply and the
// document's JSON text, sent unchanged.
struct ExternalValidationRequestChild : record::Identity<ExternalValidationRequestChild> {
    std::optional<std::string> configId;
    std::optional<std::string> json;

    static constexpr auto fields() {
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.corefunctionality.model.ExternalValidationRequestChild",
            optional("configId", &ExternalValidationRequestChild::configId),
            optional("json", &ExternalValidationRequestChild::json));
    }
};

}  // namespace tarvo::corefunctionality
