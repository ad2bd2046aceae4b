#include "platform/ImageLimits.hpp"

#include <mutex>

namespace tarvo::platform {

namespace {

std::mutex& guard() {
    static std::mutex mutex;
    return mutex;
}

ImageLimits& installed() {
    static ImageLimits limits;
    return limits;
}

}  // namespace

ImageLimits installedImageLimits() {
    std::lock_guard lock(guard());
    return installed();
}

void installImageLimits(ImageLimits limits) {
    std::lock_guard lock(guard());
    installed() = limits;
}

}  // namespace tarvo::platform
