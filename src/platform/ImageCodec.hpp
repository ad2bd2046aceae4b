#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "platform/ImageHeader.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::platform {

// Image files to bitmaps and back, and drawing a bitmap at another size. Thread-safe. No call
// throws: what the image libraries fail at, memory included, gives no image or no bytes.
class ImageCodec {
  public:
    // The largest side a JPEG file can have.
    static constexpr int kMaxJpegSide = 65'500;

    ImageCodec() = default;
    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;
    virtual ~ImageCodec() = default;

    // A PNG or JPEG file's bitmap (scale 1), or none when the bytes are not such a file or it
    // declares a picture past the installed image limits (ImageLimits.hpp), in size or in JPEG
    // scans: that is seen in the file's header and markers, before any pixel is decoded.
    std::optional<ui::Image> decode(std::string_view bytes) const;
    // JPEG bytes. `quality` runs from 0 (smallest) to 1 (best); above 1 counts as best, below
    // 0 as smallest. An empty image, or one with a side past kMaxJpegSide, gives no bytes.
    virtual std::string encodeJpeg(const ui::Image& image, double quality) const = 0;
    // PNG bytes, alpha kept. An empty image gives no bytes.
    virtual std::string encodePng(const ui::Image& image) const = 0;
    // `image` drawn into a new bitmap of `size` points at `scale` pixels a point. A size with no
    // pixels, an empty image, a bitmap past the installed pixel limit or one that cannot be had
    // gives the empty image.
    virtual ui::Image draw(const ui::Image& image, ui::Size size, double scale) const = 0;
    // Why `draw` gives nothing on this install (what it needs cannot be loaded), or none when
    // it can draw. May load what drawing needs.
    virtual std::optional<foundation::Failure> cannotDraw() const { return std::nullopt; }

  protected:
    // The bitmap of a file whose header `decode` read and found within the limits; none when
    // the file cannot be read after all. An implementation that reads the size or the scans
    // again with its own decoder holds them to the limits too.
    virtual std::optional<ui::Image> decodeWithin(std::string_view bytes,
                                                  const ImageHeader& header) const = 0;
};

// The codec of the platform (libjpeg and libpng on Linux, which GTK loads anyway).
std::shared_ptr<ImageCodec> makePlatformImageCodec();

}  // namespace tarvo::platform
