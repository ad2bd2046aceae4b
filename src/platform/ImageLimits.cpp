/*
 * Holds the process-wide image limits, judges a header against limits the caller passes in, and
 * derives from such limits a cap on file size in bytes.
 */
#include "platform/ImageLimits.hpp"

#include <algorithm>

#include "platform/InstalledSetting.hpp"

namespace tarvo::platform {

namespace {

InstalledSetting<ImageLimits>& limitsSlot() {
    static InstalledSetting<ImageLimits> limits;
    return limits;
}

}  // namespace

ImageLimits installedImageLimits() {
    return limitsSlot().get();
}

void installImageLimits(ImageLimits limits) {
    limitsSlot().install(limits);
}

std::uint64_t largestFileBytes(const ImageLimits& limits) {
    const std::uint64_t side = limits.maxSide;
    // Both limits bound the pixels; the smaller holds (and keeps the product in range).
    const std::uint64_t pixels = std::min(limits.maxPixels, side * side);
    constexpr std::uint64_t kBitmapBytesAPixel = 4;
    constexpr std::uint64_t kMetadataBytes = std::uint64_t{1} << 20;
    // Tested by division before multiplying, so the result saturates instead of wrapping. With
    // maxSide 100 and maxPixels 1,000,000, pixels is 10,000 and the answer 1,088,576.
    if (pixels > (UINT64_MAX - kMetadataBytes) / kBitmapBytesAPixel) return UINT64_MAX;
    return pixels * kBitmapBytesAPixel + kMetadataBytes;
}

ImageRefusal refusalOf(const ImageHeader& header, const ImageLimits& limits) {
    // Size is judged first, so a picture past both limits is reported as tooLarge.
    if (!limits.allows(header.width, header.height)) return ImageRefusal::tooLarge;
    if (header.scans > limits.maxScans) return ImageRefusal::tooManyScans;
    return ImageRefusal::none;
}

}  // namespace tarvo::platform
