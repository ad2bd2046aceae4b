#include "platform/ImageLimits.hpp"

#include "platform/InstalledSetting.hpp"

namespace tarvo::platform {

namespace {

InstalledSetting<ImageLimits>& limitsSlot() {
    static InstalledSetting<ImageLimits> limits;
    return limits;
}

}  // namespace

ImageLimits installedImageLimits() { return limitsSlot().get(); }

void installImageLimits(ImageLimits limits) { limitsSlot().install(limits); }

ImageRefusal refusalOf(const ImageHeader& header, const ImageLimits& limits) {
    if (!limits.allows(header.width, header.height)) return ImageRefusal::tooLarge;
    if (header.scans > limits.maxScans) return ImageRefusal::tooManyScans;
    return ImageRefusal::none;
}

}  // namespace tarvo::platform
