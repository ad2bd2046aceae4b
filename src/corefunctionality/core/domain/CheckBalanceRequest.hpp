#pragma once

#include "corefunctionality/model/CheckBalanceRequestChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; CheckBalanceRequestChild is its one implementation.
using CheckBalanceRequest = CheckBalanceRequestChild;

}  // namespace tarvo::corefunctionality
