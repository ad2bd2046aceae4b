#pragma once

// The minimal frame's faces towards the host under their exported names. Internal for now, as
// the classic frame's are: they rest on headers that are not public yet.

#include "minimalviewframe/view/MinimalViewFrame.hpp"
#include "viewframe/ExportedNames.hpp"

using SDKTMinimalViewFrame = tarvo::minimalviewframe::MinimalViewFrame;
