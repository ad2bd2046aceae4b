#pragma once

#include "corefunctionality/model/ExternalValidationResponseChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; ExternalValidationResponseChild is its one implementation.
using ExternalValidationResponse = ExternalValidationResponseChild;

}  // namespace tarvo::corefunctionality
