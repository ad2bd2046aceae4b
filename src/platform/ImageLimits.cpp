#include "platform/ImageLimits.hpp"

#include "platform/InstalledSetting.hpp"

namespace tarvo::platform {

namespace {

InstalledSetting<ImageLimits>& installed() {
    static InstalledSetting<ImageLimits> limits;
    return limits;
}

}  // namespace

ImageLimits installedImageLimits() { return installed().get(); }

void installImageLimits(ImageLimits limits) { installed().install(limits); }

ImageRefusal refusalOf(const ImageHeader& header, const ImageLimits& limits) {
    if (!limits.allows(header.width, header.height)) return ImageRefusal::tooLarge;
    if (header.scans > limits.maxScans) return ImageRefusal::tooManyScans;
    return ImageRefusal::none;
}

}  // namespace tarvo::platform
