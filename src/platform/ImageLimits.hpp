#pragma once

#include <cstdint>

#include "platform/ImageHeader.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform {

// The image limits every decoder of pictures from outside applies: the defaults until a start-up
// installs the host's (SdkConfig::images). Any thread.
ImageLimits installedImageLimits();
void installImageLimits(ImageLimits limits);

// The most bytes an image file from outside is read to before it is decoded: the bitmap of the
// largest picture `limits` allow, 4 bytes a pixel, and a mebibyte for headers and metadata. A
// picture within the limits takes less from any encoder (a PNG stored uncompressed is about its
// bitmap's size), so a larger file is refused unread.
std::uint64_t largestFileBytes(const ImageLimits& limits);

// Why a file is not decoded, as far as its header tells.
enum class ImageRefusal { none, tooLarge, tooManyScans };

// What `limits` say of a file with `header`: its size first, then its scans.
ImageRefusal refusalOf(const ImageHeader& header, const ImageLimits& limits);

}  // namespace tarvo::platform
