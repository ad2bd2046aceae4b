#pragma once

// Writes JPEG files with libjpeg itself, for the kinds no other encoder here makes (progressive
// scripts, CMYK), so that the decoder is tested on what cameras and print software send.

#include <cstdint>
#include <cstdio>  // before <jpeglib.h>, which needs it
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/ui/Image.hpp"

namespace tarvo::platform {

struct JpegLayout {
    int components = 3;
    J_COLOR_SPACE colorSpace = JCS_RGB;
    bool progressive = false;  // libjpeg's standard progressive script: ten scans
};

// `picture` as libjpeg writes it in `layout`; `sample` turns one RGBA pixel into the layout's
// `components` samples.
inline std::string writtenJpeg(const ui::Image& picture, const JpegLayout& layout,
                               const std::function<void(const std::uint8_t* rgba, JSAMPLE* out)>& sample) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(picture.pixelWidth);
    info.image_height = static_cast<JDIMENSION>(picture.pixelHeight);
    info.input_components = layout.components;
    info.in_color_space = layout.colorSpace;
    jpeg_set_defaults(&info);
    if (layout.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const auto components = static_cast<std::size_t>(layout.components);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.pixelWidth) * components);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* pixel = &picture.rgba[info.next_scanline * picture.pixelWidth * 4u];
        for (std::size_t x = 0; x < row.size(); x += components, pixel += 4) sample(pixel, &row[x]);
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return file;
}

}  // namespace tarvo::platform
