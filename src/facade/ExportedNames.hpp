#pragma once

// The facade's screen side under its exported names. Internal for now, as the frames' are: it
// rests on the screen headers, which are not public yet.

#include "facade/ActivityWrapper.hpp"

using SDKTActivityWrapper = tarvo::facade::ActivityWrapper;
