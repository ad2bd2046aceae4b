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

}  // namespace tarvo::platform
