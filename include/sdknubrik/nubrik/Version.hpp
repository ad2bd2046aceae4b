#pragma once

#include "sdknubrik/nubrik/Export.hpp"

// The companion library's version symbols, exported under their plain names.
extern "C" {
NUBRIK_EXPORT extern const double SDKNubrikVersionNumber;
NUBRIK_EXPORT extern const unsigned char SDKNubrikVersionString[];
}
