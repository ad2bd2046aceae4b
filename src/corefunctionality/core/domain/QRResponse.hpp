#pragma once

#include "corefunctionality/model/QRResponseChild.hpp"

namespace tarvo::corefunctionality {

// The record as the use cases see it; QRResponseChild is its one implementation.
using QRResponse = QRResponseChild;

}  // namespace tarvo::corefunctionality
