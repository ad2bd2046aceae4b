#pragma once

// The companion library's host-facing interface.

#include "nubrik/Version.hpp"
