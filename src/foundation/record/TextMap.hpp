#pragma once

#include "foundation/TextMap.hpp"

namespace tarvo::foundation::record {

// The record mechanism reads and writes a TextMap as a JSON object of texts.
using foundation::TextMap;

}  // namespace tarvo::foundation::record
