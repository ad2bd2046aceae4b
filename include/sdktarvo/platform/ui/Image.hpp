#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "sdktarvo/platform/ui/Rect.hpp"

namespace tarvo::platform::ui {

// A bitmap: 8-bit RGBA rows, not premultiplied, top row first. `scale` pixels make one point.
// An image of no pixels is the empty image (one made with no content).
struct Image {
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1.0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return pixelWidth <= 0 || pixelHeight <= 0; }
    Size size() const { return {pixelWidth / scale, pixelHeight / scale}; }
    // What a log line shows of an image: "<Image: W x H pixels>", never its pixels.
    std::string description() const {
        return "<Image: " + std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) +
               " pixels>";
    }

    // An image of one colour, for placeholders and tests.
    static Image filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        std::uint8_t a = 255, double scale = 1.0) {
        Image image{width, height, scale, {}};
        image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
        for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
        return image;
    }
};

}  // namespace tarvo::platform::ui
