#pragma once

#include "corefunctionality/model/CheckBalanceResponseChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; CheckBalanceResponseChild is its one implementation.
using CheckBalanceResponse = CheckBalanceResponseChild;

}  // namespace tarvo::corefunctionality
