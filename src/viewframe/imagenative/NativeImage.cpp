#include "viewframe/imagenative/NativeImage.hpp"

#include <string>

#include "foundation/Failure.hpp"
#include "platform/Log.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::viewframe {

namespace {

using foundation::Failure;

constexpr std::string_view kPngDataUrlPrefix = "data:image/png;base64,";

std::string withoutPrefix(std::string_view text) {
    std::string rest;
    rest.reserve(text.size());
    while (true) {
        const std::size_t at = text.find(kPngDataUrlPrefix);
        rest.append(text.substr(0, at));
        if (at == std::string_view::npos) return rest;
        text.remove_prefix(at + kPngDataUrlPrefix.size());
    }
}

Failure nullValue() { return Failure(std::string("NullPointerException"), std::nullopt); }

}  // namespace

platform::ui::Image NativeImage::getImage(std::string_view text) const {
    return imageOf(bytesOf(text));
}

std::optional<std::string> NativeImage::bytesOf(std::string_view text) {
    try {
        return decodeBase64ToByteArray(withoutPrefix(text));
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        const auto cause = failure.cause();
        platform::printError("Error: getImage:ByteArray.toNativeImage:::");
        platform::printError(failure.messageOrNull());
        platform::printError(cause ? cause->text() : "null");
        return std::nullopt;
    }
}

platform::ui::Image NativeImage::imageOf(const std::optional<std::string>& bytes) const {
    if (!bytes) throw nullValue();
    auto image = toNativeImage(*bytes);
    if (!image) throw nullValue();
    return std::move(*image);
}

std::optional<platform::ui::Image> NativeImage::toNativeImage(std::string_view bytes) const {
    if (bytes.empty()) return std::nullopt;
    return codec_.decode(bytes);
}

}  // namespace tarvo::viewframe
