// Any bytes as an image file from outside, through what the codec runs: the header reader, the
// limits (size and scans), then libjpeg or libpng. Every file settles on an image or none, and an
// image is never past the limits nor other than its decoder's size says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzInput.hpp"
#include "platform/ImageHeader.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/linux/JpegFile.hpp"
#include "platform/linux/PngFile.hpp"

using namespace tarvo::platform;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small limits keep each run within the fuzzer's memory.
    const ImageLimits limits{.maxPixels = 1u << 20, .maxSide = 2048};
    const auto header = readImageHeader(bytes);
    if (!header || refusalOf(*header, limits) != ImageRefusal::none) return 0;
    const auto image = header->format == ImageFormat::png ? linux_impl::decodePngFile(bytes, limits)
                                                          : linux_impl::decodeJpegFile(bytes, limits);
    if (!image) return 0;
    require(limits.allows(static_cast<std::uint64_t>(image->pixelWidth),
                          static_cast<std::uint64_t>(image->pixelHeight)));
    require(image->rgba.size() ==
            static_cast<std::size_t>(image->pixelWidth) * image->pixelHeight * 4);
    return 0;
}
