#pragma once

#include "corefunctionality/model/RechargeResponseChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; RechargeResponseChild is its one implementation.
using RechargeResponse = RechargeResponseChild;

}  // namespace tarvo::corefunctionality
