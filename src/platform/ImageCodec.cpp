#include "platform/ImageCodec.hpp"

#include "platform/ImageLimits.hpp"

namespace tarvo::platform {

std::optional<ui::Image> ImageCodec::decode(std::string_view bytes) const {
    const auto header = readImageHeader(bytes);
    if (!header || refusalOf(*header, installedImageLimits()) != ImageRefusal::none) {
        return std::nullopt;
    }
    try {
        return decodeWithin(bytes, *header);
    } catch (...) {
        return std::nullopt;  // a bitmap that cannot be had is no image
    }
}

}  // namespace tarvo::platform
