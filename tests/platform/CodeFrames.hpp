#pragma once

// Camera-sized frames showing one code, drawn at run time by ZXing's writer.
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/Image.hpp"

namespace tarvo::testing {

// A grey frame (background `shade`) with the code drawn black on white at (left, top) in
// modules of `moduleSize` pixels, its quiet zone included. A 2-D code is about `size` pixels
// wide; a 1-D code is `size` pixels wide and a third as tall.
inline platform::ui::Image codeFrame(ZXing::BarcodeFormat format, const std::string& text,
                                     int width = 1280, int height = 720, int size = 360,
                                     int left = -1, int top = -1, std::uint8_t shade = 128) {
    const bool linear = ZXing::BarcodeFormats(ZXing::BarcodeFormat::LinearCodes).testFlag(format);
    const int codeHeight = linear ? size / 3 : size;
    const auto bits = ZXing::MultiFormatWriter(format).setMargin(linear ? 20 : 4).encode(text, size, codeHeight);
    platform::ui::Image frame = platform::ui::Image::filled(width, height, shade, shade, shade);
    if (left < 0) left = (width - bits.width()) / 2;
    if (top < 0) top = (height - bits.height()) / 2;
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            const int fx = left + x, fy = top + y;
            if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
            const std::uint8_t v = bits.get(x, y) ? 0 : 255;
            auto* p = &frame.rgba[(static_cast<std::size_t>(fy) * width + fx) * 4];
            p[0] = p[1] = p[2] = v;
        }
    }
    return frame;
}

}  // namespace tarvo::testing
