#pragma once

#include "corefunctionality/model/RechargeRequestChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; RechargeRequestChild is its one implementation.
using RechargeRequest = RechargeRequestChild;

}  // namespace tarvo::corefunctionality
