#include "toolscreens/ImageScaling.hpp"

#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::toolscreens {

namespace {

// Pixels per point of the scaled bitmap.
constexpr double kScaledBitmapScale = 10.0;
// Quality is 0 (smallest) to 1 (best).
constexpr double kBestJpegQuality = 1.0;

}  // namespace

platform::ui::Image resizer(const platform::ui::Image& img, double newImageHeight,
                            const platform::ImageCodec& codec) {
    if (img.empty() || !(newImageHeight > 0.0)) return {};
    const platform::ui::Size size = img.size();
    const double factor = newImageHeight / size.height;
    return codec.draw(img, {size.width * factor, newImageHeight}, kScaledBitmapScale);
}

std::optional<std::string> jpegBase64(const platform::ui::Image& image,
                                      const platform::ImageCodec& codec) {
    if (image.empty()) return std::nullopt;
    const std::string jpeg = codec.encodeJpeg(image, kBestJpegQuality);
    if (jpeg.empty()) return std::nullopt;
    return viewframe::encodeBase64(jpeg);
}

}  // namespace tarvo::toolscreens
