/*
 * Gives the shared validation field table a serial name of its own; the members, constructors and
 * keys all come from the base template.
 */
#pragma once

#include "minimalviewframe/model/ExternalValidationRecord.hpp"

namespace tarvo::minimalviewframe {

// A document to validate, published on "externalValidation".
struct ExternalValidationRequest : ExternalValidationRecord<ExternalValidationRequest> {
    using ExternalValidationRecord::ExternalValidationRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ExternalValidationRequest");
    }
};

}  // namespace tarvo::minimalviewframe
