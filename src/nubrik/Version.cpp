#include "nubrik/Version.hpp"

extern "C" {
const double SDKNubrikVersionNumber = 1.0;
// The what(1) marker text, a line feed and the terminating zero byte.
const unsigned char SDKNubrikVersionString[] = "@(#)PROGRAM:SDKNubrik  PROJECT:SDKNubrikBR-1\n";
}
