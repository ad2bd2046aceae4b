#pragma once

#include <optional>
#include <string>

#include "platform/ImageCodec.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::toolscreens {

// The pickers' picture scaling: `img` drawn `newImageHeight` points high, its width in
// proportion, into a bitmap of 10 pixels a point (20 points give 200 pixels). A picture so long
// or so narrow that its bitmap would pass a JPEG file's side (65,500 pixels) or the installed
// pixel limit, or lose a side, is drawn smaller in proportion, within both and at least one pixel
// a side. An empty image, a height that is not above 0, or a drawing that gives nothing answers
// the empty image.
platform::ui::Image resizer(const platform::ui::Image& img, double newImageHeight,
                            const platform::ImageCodec& codec);

// The picture as the pickers hand it on: JPEG at the best quality, as standard base64. An
// empty image is not encoded (none).
std::optional<std::string> jpegBase64(const platform::ui::Image& image,
                                      const platform::ImageCodec& codec);

}  // namespace tarvo::toolscreens
