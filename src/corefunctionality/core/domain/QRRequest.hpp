#pragma once

#include "corefunctionality/model/QRRequestChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; QRRequestChild is its one implementation.
using QRRequest = QRRequestChild;

}  // namespace tarvo::corefunctionality
