#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ImageCodec.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::viewframe {

// Turns an image stored as base64 text, bare or as a PNG data URL, into a platform image.
// There is no fallback image: when no image can be made, getImage fails. Keeps no state
// between calls; one is made for each image.
class NativeImage {
public:
    // `codec` reads the decoded bytes (PNG or JPEG) and must outlive the object.
    explicit NativeImage(const platform::ImageCodec& codec) : codec_(codec) {}

    // Removes every "data:image/png;base64," from the text (nothing else: another data URL's
    // prefix is decoded as data), decodes the rest (decodeBase64ToByteArray) and makes an image
    // of the bytes. Fails with a "NullPointerException" without message when no image comes of
    // them. Should removing or decoding fail, three error lines are printed first
    // ("Error: getImage:ByteArray.toNativeImage:::", the failure's message, its cause).
    platform::ui::Image getImage(std::string_view text) const;
    // getImage in its two steps: the bytes of the text (none, after the three lines, when they
    // cannot be had; the text is copied only when a prefix stands after its start or it needs
    // repairing) ...
    static std::optional<std::string> bytesOf(std::string_view text);
    // ... and their image, failing as getImage does.
    platform::ui::Image imageOf(const std::optional<std::string>& bytes) const;
    // A decoded picture, failing as getImage does when there is none.
    static platform::ui::Image required(std::optional<platform::ui::Image> image);

    // The image the bytes hold, or none (empty bytes, or not an image file).
    std::optional<platform::ui::Image> toNativeImage(std::string_view bytes) const;

private:
    const platform::ImageCodec& codec_;
};

}  // namespace tarvo::viewframe
