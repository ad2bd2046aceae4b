#pragma once

#include "platform/ImageHeader.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform {

// The image limits every decoder of pictures from outside applies: the defaults until a start-up
// installs the host's (SdkConfig::images). Any thread.
ImageLimits installedImageLimits();
void installImageLimits(ImageLimits limits);

// Why a file is not decoded, as far as its header tells.
enum class ImageRefusal { none, tooLarge, tooManyScans };

// What `limits` say of a file with `header`: its size first, then its scans.
ImageRefusal refusalOf(const ImageHeader& header, const ImageLimits& limits);

}  // namespace tarvo::platform
