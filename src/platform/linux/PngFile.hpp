#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Image.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform::linux_impl {

// PNG files through libpng. Neither call throws for what libpng refuses.

// The file's pixels as RGBA, 16-bit samples rounded to 8 bits. Alpha comes from an alpha channel,
// or from a palette's or a colour file's transparency chunk; grey files without an alpha channel
// are opaque. None when libpng cannot read the file or its size is past `limits`.
std::optional<ui::Image> decodePngFile(std::string_view bytes, const ImageLimits& limits);

// An 8-bit RGBA PNG, made for speed: the Sub filter on every row, zlib at its fastest level with
// the run-length strategy. Empty when libpng refuses.
std::string encodePngFile(const ui::Image& image);

}  // namespace tarvo::platform::linux_impl
