#pragma once

#include "corefunctionality/model/ExternalValidationRequestChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; ExternalValidationRequestChild is its one implementation.
using ExternalValidationRequest = ExternalValidationRequestChild;

}  // namespace tarvo::corefunctionality
