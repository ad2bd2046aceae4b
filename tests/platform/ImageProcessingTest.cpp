#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ImageProcessing.hpp"

namespace tarvo::platform {
namespace {

// A 4x2 fixture of saturated, grey, dark and light colours with a translucent pixel.
ui::Image fixture() {
    ui::Image image{4, 2, 1.0, {}};
    image.rgba = {255, 0,   0,   255, 0,   255, 0,   255, 0,  0,   255, 255, 128, 128, 128, 255,
                  10,  20,  30,  255, 240, 230, 220, 255, 90, 200, 60,  128, 255, 255, 255, 0};
    return image;
}

// The documented rule, written out per channel.
std::array<double, 3> expected(const std::uint8_t* px, ColorControls c) {
    const double r = px[0] / 255.0, g = px[1] / 255.0, b = px[2] / 255.0;
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    std::array<double, 3> out{};
    const double in[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        const double c1 = luma + c.saturation * (in[i] - luma);
        const double c3 = (c1 + c.brightness - 0.5) * c.contrast + 0.5;
        out[i] = std::clamp(c3, 0.0, 1.0) * 255.0;
    }
    return out;
}

TEST(ImageProcessingTest, ColourControlsFollowTheStatedRule) {
    const auto processing = makePlatformImageProcessing();
    const ui::Image in = fixture();
    const ColorControls cases[] = {{0.0, 1.1, 1.0},
                                   {0.0, double(1.14f), 0.0},
                                   {0.2, 0.8, 1.5},
                                   {-0.3, 2.0, 0.5}};
    for (const auto& c : cases) {
        const ui::Image out = processing->colorControls(in, c);
        ASSERT_EQ(out.rgba.size(), in.rgba.size());
        for (int p = 0; p < 8; ++p) {
            const auto want = expected(&in.rgba[p * 4], c);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(out.rgba[p * 4 + i], want[i], 1.0)
                    << "pixel " << p << " channel " << i << " contrast " << c.contrast;
            EXPECT_EQ(out.rgba[p * 4 + 3], in.rgba[p * 4 + 3]) << "alpha of pixel " << p;
        }
    }
}

TEST(ImageProcessingTest, ZeroSaturationGivesGrey) {
    const ui::Image out = makePlatformImageProcessing()->colorControls(fixture(), {0, 1.14, 0});
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(out.rgba[p * 4], out.rgba[p * 4 + 1]);
        EXPECT_EQ(out.rgba[p * 4], out.rgba[p * 4 + 2]);
    }
}

TEST(ImageProcessingTest, EmptyOrDamagedImagesComeBackUnchanged) {
    const auto processing = makePlatformImageProcessing();
    ui::Image damaged{4, 4, 1.0, {1, 2, 3}};  // fewer bytes than its size says
    EXPECT_EQ(processing->colorControls(damaged, {}).rgba, damaged.rgba);
    EXPECT_TRUE(processing->detectRectangles(damaged, 1.6, 10).empty());
    EXPECT_TRUE(processing->colorControls(ui::Image{}, {}).empty());
}

TEST(ImageProcessingTest, FillBlendsInsideTheQuadrilateralOnly) {
    // 10x10 grey; the quadrilateral covers columns 2..5 and rows 3..6 (y-up 7..4 => 3..7).
    const ui::Image in = ui::Image::filled(10, 10, 100, 150, 200);
    const Quadrilateral quad{{2, 7}, {6, 7}, {6, 3}, {2, 3}};
    const ui::Color colour{1.0, 177 / 255.0, 54 / 255.0, 0.3};
    const ui::Image out = makePlatformImageProcessing()->fillQuadrilateral(in, quad, colour);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            const std::uint8_t* px = &out.rgba[(row * 10 + col) * 4];
            const bool inside = col >= 2 && col <= 5 && row >= 3 && row <= 6;
            const double want[3] = {inside ? 0.3 * 255 + 0.7 * 100 : 100,
                                    inside ? 0.3 * 177 + 0.7 * 150 : 150,
                                    inside ? 0.3 * 54 + 0.7 * 200 : 200};
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(px[i], want[i], 1.0) << "row " << row << " col " << col;
            EXPECT_EQ(px[3], 255);
        }
    }
}

}  // namespace
}  // namespace tarvo::platform
