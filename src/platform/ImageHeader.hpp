#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo::platform {

enum class ImageFormat { png, jpeg };

// What an image file declares around its pixels.
struct ImageHeader {
    ImageFormat format;
    std::uint32_t width;
    std::uint32_t height;
    // The scans a JPEG holds before its end (0 for a PNG): what decoding it costs, beyond its size.
    std::uint32_t scans = 0;
};

// The format and size of a PNG (its IHDR chunk) or a JPEG (its frame header), and a JPEG's scans
// counted by walking its markers as a decoder meets them, without decoding anything; none for
// other bytes, a header cut short, or a JPEG whose scan comes before any frame header.
std::optional<ImageHeader> readImageHeader(std::string_view bytes);

}  // namespace tarvo::platform
