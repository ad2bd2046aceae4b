#pragma once

// The companion library's version symbols, exported under their plain names.
extern "C" {
extern const double SDKNubrikVersionNumber;
extern const unsigned char SDKNubrikVersionString[];
}
