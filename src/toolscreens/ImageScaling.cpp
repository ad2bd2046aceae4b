#include "toolscreens/ImageScaling.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ImageLimits.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::toolscreens {

namespace {

// Pixels per point of the scaled bitmap.
constexpr double kScaledBitmapScale = 10.0;
// Quality is 0 (smallest) to 1 (best).
constexpr double kBestJpegQuality = 1.0;

// `size` (points) shrunk in proportion until its bitmap fits a JPEG file and the installed pixel
// limit, each side at least one pixel; a size within both comes back as it is.
platform::ui::Size bounded(platform::ui::Size size) {
    const double width = size.width * kScaledBitmapScale;
    const double height = size.height * kScaledBitmapScale;
    const double maxSide = platform::ImageCodec::kMaxJpegSide;
    const double maxPixels = static_cast<double>(platform::installedImageLimits().maxPixels);
    const double roundedWidth = std::round(width), roundedHeight = std::round(height);
    if (roundedWidth >= 1.0 && roundedHeight >= 1.0 && roundedWidth <= maxSide &&
        roundedHeight <= maxSide && roundedWidth * roundedHeight <= maxPixels) {
        return size;
    }
    const double shrink = std::min({1.0, maxSide / width, maxSide / height,
                                    std::sqrt(maxPixels / width / height)});
    const auto side = [&](double pixels) {
        return std::max(1.0, std::floor(pixels * shrink)) / kScaledBitmapScale;
    };
    return {side(width), side(height)};
}

}  // namespace

platform::ui::Image resizer(const platform::ui::Image& img, double newImageHeight,
                            const platform::ImageCodec& codec) {
    if (img.empty() || !(newImageHeight > 0.0) || !std::isfinite(newImageHeight)) return {};
    const platform::ui::Size size = img.size();
    const double factor = newImageHeight / size.height;
    return codec.draw(img, bounded({size.width * factor, newImageHeight}), kScaledBitmapScale);
}

std::optional<std::string> jpegBase64(const platform::ui::Image& image,
                                      const platform::ImageCodec& codec) {
    if (image.empty()) return std::nullopt;
    const std::string jpeg = codec.encodeJpeg(image, kBestJpegQuality);
    if (jpeg.empty()) return std::nullopt;
    return viewframe::encodeBase64(jpeg);
}

}  // namespace tarvo::toolscreens
