/*
 * Cuts camera pictures to the proportions of the on-screen preview and turns them upright. Live
 * frames go through previewFrame, which crops and then draws at the preview's size; captured
 * stills go through stillPhoto, which decodes, crops to sides in multiples of 4 and encodes the
 * result as Base64 PNG. Both compute the crop in upright coordinates and leave turning and cutting
 * to uprightCut, in one pass. A crop may reach beyond the picture, and the part outside stays
 * transparent.
 */
#include "camera/CardImage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/LogLine.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;

namespace {

// Guards the divisions by width and height below; a NaN side compares false and so counts as no
// area.
bool hasArea(ui::Size size) { return size.width > 0.0 && size.height > 0.0; }

// Pixels a side of the turned image is copied in at a time: a block of the source and of the
// target both stay in the cache.
constexpr int kBlock = 32;

}  // namespace

ui::Size uprightSize(const ui::Image& frame, CameraFrameOrientation orientation) {
    const double width = frame.pixelWidth;
    const double height = frame.pixelHeight;
    if (orientation == CameraFrameOrientation::upright) return {width, height};
    return {height, width};
}

// Keeps the full width and centres the height. An extent of 1080 x 1920 with bounds 300 x 200
// gives a height of 720 at y 600; bounds 300 x 600 give 2160 at y -120, taller than the picture.
ui::Rect cropRect(ui::Size extent, ui::Size bounds) {
    const ui::Rect whole{{0.0, 0.0}, extent};
    if (!hasArea(bounds)) return whole;
    const double cropWidth = extent.width;
    const double cropHeight = cropWidth * bounds.height / bounds.width;
    const double dy = (extent.height - cropHeight) / 2.0;
    return {{0.0, dy}, {cropWidth, cropHeight}};
}

// Clamped before the cast, since converting NaN or an out-of-range double to an integer is
// undefined. The division then drops the remainder towards zero: 1083.9 becomes 1083, then 1080.
int sideInMultiplesOf4(double side) {
    if (std::isnan(side)) return 0;
    constexpr double top = std::numeric_limits<std::int32_t>::max();
    constexpr double bottom = std::numeric_limits<std::int32_t>::min();
    const auto whole = side >= top      ? std::numeric_limits<std::int32_t>::max()
                       : side <= bottom ? std::numeric_limits<std::int32_t>::min()
                                        : static_cast<std::int32_t>(side);
    return whole / 4 * 4;
}

namespace {

// A crop of `width` x `height` (each first taken in multiples of 4) centred on `extent`.
ui::Rect centredCrop(ui::Size extent, double width, double height) {
    const int w = sideInMultiplesOf4(width);
    const int h = sideInMultiplesOf4(height);
    return ui::Rect{{(extent.width - w) / 2.0, (extent.height - h) / 2.0},
                    {static_cast<double>(w), static_cast<double>(h)}};
}

}  // namespace

// Always takes the full width, so a preview proportionally taller than the still yields a negative
// y and a crop larger than the picture.
std::optional<ui::Rect> stillCropRect(ui::Size extent, ui::Size previewBounds) {
    if (!hasArea(previewBounds)) return std::nullopt;
    return centredCrop(extent, extent.width,
                       extent.width * previewBounds.height / previewBounds.width);
}

// Unlike stillCropRect, stays inside the extent by giving up width when the height would not fit.
// For 1600 x 1200 and a preview of 300 x 600 the aspect is 2; 3200 exceeds 1200, so the crop is
// 600 x 1200 at x 500.
std::optional<ui::Rect> stillCropWithin(ui::Size extent, ui::Size previewBounds) {
    if (!hasArea(previewBounds)) return std::nullopt;
    const double aspect = previewBounds.height / previewBounds.width;
    if (extent.width * aspect <= extent.height) {
        return centredCrop(extent, extent.width, extent.width * aspect);
    }
    return centredCrop(extent, extent.height / aspect, extent.height);
}

ui::Image uprightCut(const ui::Image& image, const ui::Rect& crop,
                     CameraFrameOrientation orientation) {
    const long width = std::lround(crop.width());
    const long height = std::lround(crop.height());
    if (width <= 0 || height <= 0 || image.empty()) return {};
    // Centring can leave a half pixel: a 1080 cut from 1083 starts at 1.5, which rounds to 2.
    const int x0 = static_cast<int>(std::lround(crop.minX()));
    const int y0 = static_cast<int>(std::lround(crop.minY()));
    ui::Image out;
    out.pixelWidth = static_cast<int>(width);
    out.pixelHeight = static_cast<int>(height);
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);  // transparent

    const int sourceWidth = image.pixelWidth;
    const int sourceHeight = image.pixelHeight;
    const bool turned = orientation != CameraFrameOrientation::upright;
    const int uprightWidth = turned ? sourceHeight : sourceWidth;
    const int uprightHeight = turned ? sourceWidth : sourceHeight;
    const auto* source = image.rgba.data();
    auto* target = out.rgba.data();
    // The target's rows and columns that hold picture.
    const int firstRow = std::max(0, -y0);
    // With y0 = -120, a height of 2160 and an upright height of 1920, picture fills rows 120 to
    // 2039, leaving 120 transparent rows above and below. These limits also keep the copies below
    // within both buffers.
    const int endRow = static_cast<int>(std::min<long>(height, uprightHeight - y0));
    const int firstColumn = std::max(0, -x0);
    const int endColumn = static_cast<int>(std::min<long>(width, uprightWidth - x0));
    // A crop that misses the picture still returns an image of the requested size, wholly
    // transparent.
    if (firstRow >= endRow || firstColumn >= endColumn) return out;
    if (!turned) {
        const auto span = static_cast<std::size_t>(endColumn - firstColumn) * 4;
        for (int row = firstRow; row < endRow; ++row) {
            std::memcpy(target + (static_cast<std::size_t>(row) * width + firstColumn) * 4,
                        source + (static_cast<std::size_t>(row + y0) * sourceWidth + firstColumn +
                                  x0) * 4,
                        span);
        }
        return out;
    }
    // Turned clockwise, the source pixel (sx, sy) lands at (H - 1 - sy, sx): the upright image
    // is the source's height wide and its width high.
    for (int rowBlock = firstRow; rowBlock < endRow; rowBlock += kBlock) {
        const int rowEnd = std::min(endRow, rowBlock + kBlock);
        for (int columnBlock = firstColumn; columnBlock < endColumn; columnBlock += kBlock) {
            const int columnEnd = std::min(endColumn, columnBlock + kBlock);
            for (int row = rowBlock; row < rowEnd; ++row) {
                const int sx = row + y0;
                auto* into = target + (static_cast<std::size_t>(row) * width + columnBlock) * 4;
                for (int column = columnBlock; column < columnEnd; ++column, into += 4) {
                    // For a source 4 wide and 3 high with no offset, target (0, 0) reads sx 0 and
                    // sy 2: the bottom left pixel becomes the top left.
                    const int sy = sourceHeight - 1 - (column + x0);
                    std::memcpy(into,
                                source + (static_cast<std::size_t>(sy) * sourceWidth + sx) * 4, 4);
                }
            }
        }
    }
    return out;
}

ui::Image previewFrame(const ui::Image& frame, ui::Size bounds,
                       CameraFrameOrientation orientation, const platform::ImageCodec& codec) {
    if (!hasArea(bounds) || frame.empty()) return {};
    // Cropping first gives the cut the proportions of the bounds, to within pixel rounding, before
    // it is drawn at that size.
    const ui::Image cut =
        uprightCut(frame, cropRect(uprightSize(frame, orientation), bounds), orientation);
    return codec.draw(cut, bounds, 1.0);
}

std::optional<CapturedPhoto> stillPhoto(std::string_view jpeg, ui::Size previewBounds,
                                        CameraFrameOrientation orientation,
                                        const platform::ImageCodec& codec) {
    const auto still = codec.decode(jpeg);
    if (!still || still->empty()) return std::nullopt;
    const ui::Size upright = uprightSize(*still, orientation);
    // The upright still's outline: the photo's pixels stay out of the log.
    platform::printLine("------enhancedImage=<Image: {} x {} pixels>",
                        static_cast<int>(upright.width), static_cast<int>(upright.height));
    // An upright still is cropped within its own edges; a turned one keeps its full upright width
    // and may gain transparent bands.
    const auto crop = orientation == CameraFrameOrientation::upright
                          ? stillCropWithin(upright, previewBounds)
                          : stillCropRect(upright, previewBounds);
    if (!crop) return std::nullopt;
    auto photo = std::make_shared<const ui::Image>(uprightCut(*still, *crop, orientation));
    // A crop side below 4 pixels was cut to 0, which leaves nothing to encode.
    if (photo->empty()) return std::nullopt;
    const std::string png = codec.encodePng(*photo);
    if (png.empty()) return std::nullopt;
    return CapturedPhoto{std::move(photo), viewframe::encodeBase64(png)};
}

}  // namespace tarvo::camera
