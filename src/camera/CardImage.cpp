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

bool hasArea(ui::Size size) { return size.width > 0.0 && size.height > 0.0; }

// Pixels a side of the turned image is copied in at a time: a block of the source and of the
// target both stay in the cache.
constexpr int kBlock = 32;

}  // namespace

ui::Rect cropRect(ui::Size extent, ui::Size bounds) {
    const ui::Rect whole{{0.0, 0.0}, extent};
    if (!hasArea(bounds)) return whole;
    const double cropWidth = extent.width;
    const double cropHeight = cropWidth * bounds.height / bounds.width;
    const double dy = (extent.height - cropHeight) / 2.0;
    return {{0.0, dy}, {cropWidth, cropHeight}};
}

int sideInMultiplesOf4(double side) {
    if (std::isnan(side)) return 0;
    constexpr double top = std::numeric_limits<std::int32_t>::max();
    constexpr double bottom = std::numeric_limits<std::int32_t>::min();
    const auto whole = side >= top      ? std::numeric_limits<std::int32_t>::max()
                       : side <= bottom ? std::numeric_limits<std::int32_t>::min()
                                        : static_cast<std::int32_t>(side);
    return whole / 4 * 4;
}

std::optional<ui::Rect> stillCropRect(ui::Size extent, ui::Size previewBounds) {
    if (!hasArea(previewBounds)) return std::nullopt;
    const double w = extent.width;
    const double h = w * previewBounds.height / previewBounds.width;
    const int width = sideInMultiplesOf4(w);
    const int height = sideInMultiplesOf4(h);
    return ui::Rect{{(extent.width - width) / 2.0, (extent.height - height) / 2.0},
                    {static_cast<double>(width), static_cast<double>(height)}};
}

ui::Image turnedAndCut(const ui::Image& image, const ui::Rect& crop) {
    const long width = std::lround(crop.width());
    const long height = std::lround(crop.height());
    if (width <= 0 || height <= 0 || image.empty()) return {};
    const int x0 = static_cast<int>(std::lround(crop.minX()));
    const int y0 = static_cast<int>(std::lround(crop.minY()));
    ui::Image out;
    out.pixelWidth = static_cast<int>(width);
    out.pixelHeight = static_cast<int>(height);
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);  // transparent

    // Turned clockwise, the source pixel (sx, sy) lands at (H - 1 - sy, sx): the turned image is
    // the source's height wide and its width high.
    const int sourceWidth = image.pixelWidth;
    const int sourceHeight = image.pixelHeight;
    const auto* source = image.rgba.data();
    auto* target = out.rgba.data();
    // The target's rows and columns that hold picture.
    const int firstRow = std::max(0, -y0);
    const int endRow = static_cast<int>(std::min<long>(height, sourceWidth - y0));
    const int firstColumn = std::max(0, -x0);
    const int endColumn = static_cast<int>(std::min<long>(width, sourceHeight - x0));
    for (int rowBlock = firstRow; rowBlock < endRow; rowBlock += kBlock) {
        const int rowEnd = std::min(endRow, rowBlock + kBlock);
        for (int columnBlock = firstColumn; columnBlock < endColumn; columnBlock += kBlock) {
            const int columnEnd = std::min(endColumn, columnBlock + kBlock);
            for (int row = rowBlock; row < rowEnd; ++row) {
                const int sx = row + y0;
                auto* into = target + (static_cast<std::size_t>(row) * width + columnBlock) * 4;
                for (int column = columnBlock; column < columnEnd; ++column, into += 4) {
                    const int sy = sourceHeight - 1 - (column + x0);
                    std::memcpy(into,
                                source + (static_cast<std::size_t>(sy) * sourceWidth + sx) * 4, 4);
                }
            }
        }
    }
    return out;
}

ui::Image previewFrame(const ui::Image& frame, ui::Size bounds, const platform::ImageCodec& codec) {
    if (!hasArea(bounds) || frame.empty()) return {};
    const ui::Size turned{static_cast<double>(frame.pixelHeight),
                          static_cast<double>(frame.pixelWidth)};
    const ui::Image cut = turnedAndCut(frame, cropRect(turned, bounds));
    return codec.draw(cut, bounds, 1.0);
}

std::optional<CapturedPhoto> stillPhoto(std::string_view jpeg, ui::Size previewBounds,
                                        const platform::ImageCodec& codec) {
    const auto still = codec.decode(jpeg);
    if (!still || still->empty()) return std::nullopt;
    const ui::Size turned{static_cast<double>(still->pixelHeight),
                          static_cast<double>(still->pixelWidth)};
    // The turned still's outline: the photo's pixels stay out of the log.
    platform::printLine("------enhancedImage=<Image: {} x {} pixels>", still->pixelHeight,
                        still->pixelWidth);
    const auto crop = stillCropRect(turned, previewBounds);
    if (!crop) return std::nullopt;
    auto photo = std::make_shared<const ui::Image>(turnedAndCut(*still, *crop));
    if (photo->empty()) return std::nullopt;
    const std::string png = codec.encodePng(*photo);
    if (png.empty()) return std::nullopt;
    return CapturedPhoto{std::move(photo), viewframe::encodeBase64(png)};
}

}  // namespace tarvo::camera
