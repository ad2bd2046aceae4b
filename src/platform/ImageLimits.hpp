#pragma once

#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform {

// The image limits every decoder of pictures from outside applies: the defaults until a start-up
// installs the host's (SdkConfig::images). Any thread.
ImageLimits installedImageLimits();
void installImageLimits(ImageLimits limits);

}  // namespace tarvo::platform
