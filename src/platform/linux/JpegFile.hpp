#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Image.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform::linux_impl {

// JPEG files through libjpeg. Neither call throws for what libjpeg refuses.

// The file's pixels as RGBA (alpha 255; grey and CMYK files converted), or none when libjpeg
// cannot read it, its frame is past `limits` or it holds more scans than they allow. A file cut short keeps what it has, the rest
// grey, as libjpeg gives it.
std::optional<ui::Image> decodeJpegFile(std::string_view bytes, const ImageLimits& limits);

// Baseline JPEG of the image's colour (alpha dropped) at `quality` 0-100 with libjpeg's default
// settings: 4:2:0 YCbCr, a JFIF header, standard Huffman tables. Empty when libjpeg refuses.
std::string encodeJpegFile(const ui::Image& image, int quality);

}  // namespace tarvo::platform::linux_impl
