#pragma once

#include "minimalviewframe/model/ExternalValidationRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "externalValidation"; the empty object is valid.
struct IOSExternalValidation : ExternalValidationRecord<IOSExternalValidation> {
    using ExternalValidationRecord::ExternalValidationRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSExternalValidation");
    }
};

}  // namespace tarvo::minimalviewframe
