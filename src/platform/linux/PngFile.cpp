#include "platform/linux/PngFile.hpp"

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace tarvo::platform::linux_impl {

namespace {

// libpng reports an error by jumping back to where the reading or writing function set
// png_jmpbuf; neither errors nor warnings are printed: the caller only learns whether an image
// came out.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void keepQuiet(png_structp, png_const_charp) {}

// Everything a reading touches lives here, in the caller's frame: a jump back to the reading
// function skips no destructor, and the caller destroys libpng's state whatever happened.
struct PngRead {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, keepQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string_view bytes;
    std::size_t at = 0;
    ui::Image image;
    std::vector<png_bytep> rows;

    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto& read = *static_cast<PngRead*>(png_get_io_ptr(png));
    if (count > read.bytes.size() - read.at) png_error(png, "the file is cut short");
    std::memcpy(out, read.bytes.data() + read.at, count);
    read.at += count;
}

// Whether the picture has a fourth channel: an alpha channel, or a transparency chunk on a
// palette or colour picture. A grey picture's transparency chunk is not taken, as it never was.
bool hasAlpha(png_structp png, png_infop info, int colourType) {
    if (colourType & PNG_COLOR_MASK_ALPHA) return true;
    if (colourType == PNG_COLOR_TYPE_GRAY) return false;
    png_bytep alphas = nullptr;
    int count = 0;
    png_color_16p colour = nullptr;
    png_get_tRNS(png, info, &alphas, &count, &colour);
    return count > 0;
}

bool readPng(PngRead& read, const ImageLimits& limits) {
    png_structp png = read.png;
    png_infop info = read.info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &read, readBytes);
    png_set_user_limits(png, limits.maxSide, limits.maxSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    // The size libpng itself read is held to the limits too.
    if (!limits.allows(width, height)) return false;

    // Every picture becomes 8-bit RGBA.
    const bool alpha = hasAlpha(png, info, colourType);
    if (depth == 16) png_set_scale_16(png);  // rounds v / 257
    if (alpha) {
        png_set_tRNS_to_alpha(png);
    } else {
        png_set_strip_alpha(png);
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) {
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    // Opaque: all ones whether the filler lands before or after the 16-bit samples are scaled.
    if (!alpha) png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) return false;

    read.image = ui::Image{static_cast<int>(width), static_cast<int>(height), 1.0, {}};
    read.image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    read.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        read.rows[y] = &read.image.rgba[static_cast<std::size_t>(y) * width * 4];
    }
    png_read_image(png, read.rows.data());
    png_read_end(png, nullptr);
    return true;
}

struct PngWrite {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, keepQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    std::vector<png_bytep> rows;

    ~PngWrite() { png_destroy_write_struct(&png, &info); }
};

void appendBytes(png_structp png, png_bytep data, png_size_t count) {
    auto& write = *static_cast<PngWrite*>(png_get_io_ptr(png));
    try {
        write.bytes.append(reinterpret_cast<const char*>(data), count);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");  // nothing may be thrown through libpng
    }
}

void flushNothing(png_structp) {}

bool writePng(PngWrite& write, const ui::Image& image) {
    png_structp png = write.png;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &write, appendBytes, flushNothing);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, write.info, static_cast<png_uint_32>(image.pixelWidth),
                 static_cast<png_uint_32>(image.pixelHeight), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, write.info);
    png_write_image(png, write.rows.data());
    png_write_end(png, write.info);
    return true;
}

}  // namespace

std::optional<ui::Image> decodePngFile(std::string_view bytes, const ImageLimits& limits) {
    PngRead read;
    if (!read.info) return std::nullopt;
    read.bytes = bytes;
    if (!readPng(read, limits)) return std::nullopt;
    return std::move(read.image);
}

std::string encodePngFile(const ui::Image& image) {
    PngWrite write;
    if (!write.info) return {};
    write.rows.resize(static_cast<std::size_t>(image.pixelHeight));
    for (int y = 0; y < image.pixelHeight; ++y) {
        write.rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            &image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.pixelWidth) * 4]);
    }
    if (!writePng(write, image)) return {};
    return std::move(write.bytes);
}

}  // namespace tarvo::platform::linux_impl
