#pragma once

#include <string>

#include "corefunctionality/core/domain/ExternalValidationRequest.hpp"
#include "corefunctionality/core/domain/ExternalValidationResponse.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::corefunctionality {

// The external validator gateway.
class ValidateService {
  public:
    virtual ~ValidateService() = default;

    // Sends the document for validation. Main thread only. The stream yields exactly one
    // record and never fails.
    virtual foundation::rx::Single<ExternalValidationResponse> externalValidation(
        const ExternalValidationRequest& request) = 0;
};

}  // namespace tarvo::corefunctionality
