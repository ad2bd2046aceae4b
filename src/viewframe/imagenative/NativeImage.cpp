#include "viewframe/imagenative/NativeImage.hpp"

#include <string>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::viewframe {

namespace {

using foundation::Failure;

constexpr std::string_view kPngDataUrlPrefix = "data:image/png;base64,";

// Whether a "data:image/png;base64," stands anywhere in the text. Base64 has no ":", so a
// search for that one byte (memchr) passes over an image's text at memory speed, where a
// search for the prefix would stop at every "d".
bool holdsPrefix(std::string_view text) {
    constexpr std::size_t kColon = 4;  // "data" before it
    for (std::size_t at = text.find(':', kColon); at != std::string_view::npos;
         at = text.find(':', at + 1)) {
        if (text.substr(at - kColon).starts_with(kPngDataUrlPrefix)) return true;
    }
    return false;
}

// The text without any "data:image/png;base64,": a view of it when every prefix stands at its
// start (a data URL, or bare base64), a copy into `rest` only when one stands further in.
std::string_view withoutPrefix(std::string_view text, std::string& rest) {
    while (text.starts_with(kPngDataUrlPrefix)) text.remove_prefix(kPngDataUrlPrefix.size());
    if (!holdsPrefix(text)) return text;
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
        std::string rest;
        return decodeBase64ToByteArray(withoutPrefix(text, rest));
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        platform::printError("Error: getImage:ByteArray.toNativeImage:::");
        platform::printError("{}", platform::messageOf(failure));
        platform::printError("{}", failure.cause());
        return std::nullopt;
    }
}

platform::ui::Image NativeImage::imageOf(const std::optional<std::string>& bytes) const {
    if (!bytes) throw nullValue();
    return required(toNativeImage(*bytes));
}

platform::ui::Image NativeImage::required(std::optional<platform::ui::Image> image) {
    if (!image) throw nullValue();
    return std::move(*image);
}

std::optional<platform::ui::Image> NativeImage::toNativeImage(std::string_view bytes) const {
    if (bytes.empty()) return std::nullopt;
    return codec_.decode(bytes);
}

}  // namespace tarvo::viewframe
