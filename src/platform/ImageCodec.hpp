#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Image.hpp"

namespace tarvo::platform {

// Image files to bitmaps and back, and drawing a bitmap at another size. Thread-safe.
class ImageCodec {
  public:
    ImageCodec() = default;
    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;
    virtual ~ImageCodec() = default;

    // A PNG or JPEG file's bitmap (scale 1), or none when the bytes are not such a file.
    virtual std::optional<ui::Image> decode(std::string_view bytes) const = 0;
    // JPEG bytes. `quality` runs from 0 (smallest) to 1 (best); above 1 counts as best, below
    // 0 as smallest. An empty image gives no bytes.
    virtual std::string encodeJpeg(const ui::Image& image, double quality) const = 0;
    // PNG bytes, alpha kept. An empty image gives no bytes.
    virtual std::string encodePng(const ui::Image& image) const = 0;
    // `image` drawn into a new bitmap of `size` points at `scale` pixels a point. A size with no
    // pixels, or an empty image, gives the empty image.
    virtual ui::Image draw(const ui::Image& image, ui::Size size, double scale) const = 0;
};

// The codec of the platform (OpenCV on Linux).
std::shared_ptr<ImageCodec> makePlatformImageCodec();

}  // namespace tarvo::platform
