#include "platform/linux/JpegFile.hpp"

// jpeglib.h takes FILE and size_t from what comes before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tarvo::platform::linux_impl {

namespace {

// libjpeg reports an error through error_exit, which must not return: it jumps back to where
// the reading or writing function set `jump`. Warnings (a file cut short, stray bytes) are not
// printed: the caller only learns whether an image came out.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void keepQuiet(j_common_ptr) {}

jpeg_error_mgr* quietErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.output_message = keepQuiet;
    return &errors.manager;
}

// libjpeg calls its progress monitor as it takes data in, and counts the scans it has met: a
// file found to hold more scans than the limits allow ends there, before that scan is decoded,
// whatever the walk over its markers counted.
struct ScanLimit {
    jpeg_progress_mgr manager;
    std::uint32_t maxScans;
};

void stopPastScanLimit(j_common_ptr info) {
    const auto* limit = reinterpret_cast<const ScanLimit*>(info->progress);
    const int scan = reinterpret_cast<j_decompress_ptr>(info)->input_scan_number;
    if (scan > 0 && static_cast<std::uint32_t>(scan) > limit->maxScans) jumpBack(info);
}

// Everything a reading touches lives here, in the caller's frame: a jump back to the reading
// function skips no destructor, and the caller destroys libjpeg's state whatever happened.
struct JpegRead {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    ScanLimit scanLimit{};
    ui::Image image;
    std::vector<std::uint8_t> cmykRow;
    bool rowsRead = false;

    ~JpegRead() { jpeg_destroy_decompress(&info); }
};

// CMYK as Adobe writes it (inverted) to RGB, the conversion the library always applied.
void cmykToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i, cmyk += 4, rgba += 4) {
        const int k = cmyk[3];
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<std::uint8_t>(k - ((255 - cmyk[c]) * k >> 8));
        rgba[3] = 255;
    }
}

// Answers whether every row was read (a file may still fail at its end, after its rows).
bool readJpeg(JpegRead& read, std::string_view bytes, const ImageLimits& limits) {
    jpeg_decompress_struct& info = read.info;
    info.err = quietErrors(read.errors);
    if (setjmp(read.errors.jump)) return read.rowsRead;
    jpeg_create_decompress(&info);
    read.scanLimit.manager.progress_monitor = stopPastScanLimit;
    read.scanLimit.maxScans = limits.maxScans;
    info.progress = &read.scanLimit.manager;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // The size libjpeg itself read is held to the limits too.
    if (!limits.allows(info.image_width, info.image_height)) return false;
    const bool cmyk = info.num_components == 4;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width;
    read.image = ui::Image{static_cast<int>(info.output_width),
                           static_cast<int>(info.output_height), 1.0, {}};
    read.image.rgba.resize(width * info.output_height * 4);
    if (cmyk) read.cmykRow.resize(width * 4);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* out = &read.image.rgba[info.output_scanline * width * 4];
        JSAMPROW row = cmyk ? read.cmykRow.data() : out;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
        if (cmyk) cmykToRgba(read.cmykRow.data(), out, width);
    }
    read.rowsRead = true;
    jpeg_finish_decompress(&info);
    return true;
}

struct JpegWrite {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> rgbRow;

    ~JpegWrite() {
        jpeg_destroy_compress(&info);
        std::free(bytes);  // libjpeg's memory destination leaves its buffer to the caller
    }
};

bool writeJpeg(JpegWrite& write, const ui::Image& image, int quality) {
    jpeg_compress_struct& info = write.info;
    info.err = quietErrors(write.errors);
    if (setjmp(write.errors.jump)) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &write.bytes, &write.size);
    info.image_width = static_cast<JDIMENSION>(image.pixelWidth);
    info.image_height = static_cast<JDIMENSION>(image.pixelHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);  // baseline quantization tables
    jpeg_start_compress(&info, TRUE);
    const std::size_t width = static_cast<std::size_t>(image.pixelWidth);
    const std::uint8_t* pixel = image.rgba.data();
    while (info.next_scanline < info.image_height) {
        std::uint8_t* rgb = write.rgbRow.data();
        for (std::size_t x = 0; x < width; ++x, pixel += 4, rgb += 3) {
            rgb[0] = pixel[0];
            rgb[1] = pixel[1];
            rgb[2] = pixel[2];
        }
        JSAMPROW row = write.rgbRow.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::optional<ui::Image> decodeJpegFile(std::string_view bytes, const ImageLimits& limits) {
    JpegRead read;
    if (!readJpeg(read, bytes, limits)) return std::nullopt;
    return std::move(read.image);
}

std::string encodeJpegFile(const ui::Image& image, int quality) {
    JpegWrite write;
    write.rgbRow.resize(static_cast<std::size_t>(image.pixelWidth) * 3);
    if (!writeJpeg(write, image, quality)) return {};
    return std::string(reinterpret_cast<const char*>(write.bytes), write.size);
}

}  // namespace tarvo::platform::linux_impl
