#pragma once

// The classic frame's faces towards the host under their exported names, which come with the
// public headers: the launch configuration with its records and interfaces, and the frame-view
// interfaces (sdktarvo/MinimalViewFrame.hpp).

#include "sdktarvo/MinimalViewFrame.hpp"
#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/core/boundary/exit/ViewFramePresenterInterface.hpp"
#include "viewframe/core/userstory/BaseViewFrameInterface.hpp"
