/*
 * Checks the platform's image processing against slow, plain versions of the same arithmetic.
 * Colour controls are compared with expected() channel by channel and within one level, first on a
 * small fixture and then over all 8-bit levels; fills are compared with referenceFill() byte for
 * byte. Quadrilaterals arrive with y growing upwards while pixel rows grow downwards, so the
 * reference flips them first. The other tests hand in images with too few bytes, corners at the
 * ends of the double range and frames past the image limits. Those limits are installed globally,
 * so the test that lowers them also puts the defaults back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/ImageLimits.hpp"
#include "platform/ImageProcessing.hpp"

namespace tarvo::platform {
namespace {

// A 4x2 fixture of saturated, grey, dark and light colours with a translucent pixel.
ui::Image fixture() {
    ui::Image image{4, 2, 1.0, {}};
    // Colour is expected to follow the rule whatever the alpha: even the last pixel, white with
    // alpha 0, has its three channels checked.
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
        // Saturation 0 puts all three channels on the luma, 1 leaves them alone, and more than 1
        // pushes them away from it, possibly outside 0..1.
        const double c1 = luma + c.saturation * (in[i] - luma);
        // Brightness is added before contrast scales around 0.5. Grey 128 with brightness 0.2 and
        // contrast 0.8 goes 0.502, 0.702, 0.662, so about 168.7.
        const double c3 = (c1 + c.brightness - 0.5) * c.contrast + 0.5;
        // Clamping waits until the end because earlier steps may leave the range. Green of the
        // pure red pixel under {0.2, 0.8, 1.5} is -0.106 after saturation and ends near 44.6;
        // clamped at that point it would end at 66.3.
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
            // expected() returns an unrounded level, so the tolerance of one leaves room for
            // rounding to bytes.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(out.rgba[p * 4 + i], want[i], 1.0)
                    << "pixel " << p << " channel " << i << " contrast " << c.contrast;
            EXPECT_EQ(out.rgba[p * 4 + 3], in.rgba[p * 4 + 3]) << "alpha of pixel " << p;
        }
    }
}

TEST(ImageProcessingTest, ColourControlsHoldOnEveryLevel) {
    // Every 8-bit level on each channel, in mixed colours, with varied alpha.
    ui::Image in{256, 3, 1.0, {}};
    // Green steps by 7, which shares no factor with 256, so each row still meets all 256 levels
    // while pairing them differently with red and blue. Alpha is a permutation too, and reaches 0
    // at v = 90.
    for (int row = 0; row < 3; ++row)
        for (int v = 0; v < 256; ++v)
            in.rgba.insert(in.rgba.end(), {std::uint8_t(v), std::uint8_t((v * 7 + row * 85) % 256),
                                           std::uint8_t(255 - v), std::uint8_t(v ^ 0x5a)});
    const auto processing = makePlatformImageProcessing();
    for (const ColorControls c : {ColorControls{0.0, 1.1, 1.0}, ColorControls{0.1, 0.7, 1.0},
                                  ColorControls{0.0, double(1.14f), 0.0},
                                  ColorControls{-0.2, 1.3, 1.8}}) {
        const ui::Image out = processing->colorControls(in, c);
        for (int p = 0; p < 256 * 3; ++p) {
            const auto want = expected(&in.rgba[p * 4], c);
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(out.rgba[p * 4 + i], want[i], 1.0)
                    << "pixel " << p << " channel " << i << " contrast " << c.contrast
                    << " saturation " << c.saturation;
            ASSERT_EQ(out.rgba[p * 4 + 3], in.rgba[p * 4 + 3]) << "alpha of pixel " << p;
        }
    }
}

TEST(ImageProcessingTest, ZeroSaturationGivesGrey) {
    const ui::Image out = makePlatformImageProcessing()->colorControls(fixture(), {0, 1.14, 0});
    for (int p = 0; p < 8; ++p) {
        // Equality is exact here: the one-level tolerance of the other tests would let the
        // channels of a grey pixel drift apart.
        EXPECT_EQ(out.rgba[p * 4], out.rgba[p * 4 + 1]);
        EXPECT_EQ(out.rgba[p * 4], out.rgba[p * 4 + 2]);
    }
}

TEST(ImageProcessingTest, EmptyOrDamagedImagesComeBackUnchanged) {
    const auto processing = makePlatformImageProcessing();
    // A 4x4 picture needs 64 bytes and this one has 3, so working from the stated size would read
    // past the buffer.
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
            // Inside, red is 0.3 * 255 + 0.7 * 100 = 146.5, which may round either way within the
            // tolerance. Pixels outside are held to the same tolerance.
            const double want[3] = {inside ? 0.3 * 255 + 0.7 * 100 : 100,
                                    inside ? 0.3 * 177 + 0.7 * 150 : 150,
                                    inside ? 0.3 * 54 + 0.7 * 200 : 200};
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(px[i], want[i], 1.0) << "row " << row << " col " << col;
            EXPECT_EQ(px[3], 255);
        }
    }
}

// The fill written out pixel by pixel: a centre is inside when a ray to its right crosses the
// outline an odd number of times; inside pixels get source-over in double precision.
ui::Image referenceFill(ui::Image image, const Quadrilateral& quad, ui::Color colour) {
    const double h = image.pixelHeight;
    // Rows count down from the top, so each y is taken from the height: in a picture 9 high, y =
    // 7.5 becomes 1.5.
    const ui::Point poly[4] = {{quad.topLeft.x, h - quad.topLeft.y},
                               {quad.topRight.x, h - quad.topRight.y},
                               {quad.bottomRight.x, h - quad.bottomRight.y},
                               {quad.bottomLeft.x, h - quad.bottomLeft.y}};
    const double a = colour.alpha;
    const double src[3] = {colour.red, colour.green, colour.blue};
    for (int row = 0; row < image.pixelHeight; ++row) {
        for (int col = 0; col < image.pixelWidth; ++col) {
            const double x = col + 0.5, y = row + 0.5;
            bool inside = false;
            // j trails i by one and starts at 3, so the first edge joins the last corner to the
            // first and closes the outline.
            for (int i = 0, j = 3; i < 4; j = i++) {
                const auto& p = poly[i];
                const auto& q = poly[j];
                // The first comparison skips horizontal edges, which also keeps the divisor from
                // being zero, and counts a corner lying on the scan line for one side only. With
                // edges on centres, x from 2.5 to 8.5 fills columns 2 to 7: the left edge belongs
                // to the shape and the right edge does not.
                if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x)
                    inside = !inside;
            }
            if (!inside) continue;
            std::uint8_t* px = &image.rgba[(row * image.pixelWidth + col) * 4];
            // The old alpha is read before px[3] is overwritten, as all three colour channels need
            // it.
            const double da = px[3] / 255.0;
            const double oa = a + da * (1.0 - a);
            // When fill and pixel are both fully transparent, oa is 0 and the colour becomes 0
            // instead of being divided by zero. A fill of alpha 0 can therefore still change the
            // bytes of such a pixel.
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<std::uint8_t>(std::lround(
                    (oa > 0.0 ? (a * src[i] + (1.0 - a) * da * (px[i] / 255.0)) / oa : 0.0) *
                    255.0));
            // Results can fall on a rounding boundary: alpha 0.3 over a stored 50 gives 76.5 + 35
            // = 111.5. Since the caller compares exactly, a different order or precision of
            // arithmetic may show up as a difference of one level.
            px[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0));
        }
    }
    return image;
}

// 2^31, one past the largest int.
constexpr double kFar = 2147483648.0;

TEST(ImageProcessingTest, FillMatchesThePixelByPixelRuleOnEdgesAndCorners) {
    // 12x9 of varied colours; the last row is translucent and one pixel fully transparent.
    ui::Image in{12, 9, 1.0, {}};
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 12; ++col)
            in.rgba.insert(in.rgba.end(),
                           {std::uint8_t(col * 21), std::uint8_t(row * 28), std::uint8_t(90 + col),
                            std::uint8_t(row == 8 ? 40 + col * 10 : 255)});
    // Row 8, column 0 keeps its green and blue values under alpha 0, so it exercises the
    // zero-alpha branch of referenceFill() when the fill has alpha 0 as well.
    in.rgba[(8 * 12 + 0) * 4 + 3] = 0;
    struct Case {
        const char* name;
        Quadrilateral quad;  // y-up: row = 9 - y
    };
    // Each shape aims at one edge rule. The crossed outline makes two triangles, so row 1 is
    // filled only in columns 1 and 9; the one with no area runs along its own line and back, so
    // its crossings cancel and nothing is filled.
    const Case cases[] = {
        {"edges on pixel centres", {{2.5, 7.5}, {8.5, 7.5}, {8.5, 2.5}, {2.5, 2.5}}},
        {"edges on pixel borders", {{2, 7}, {9, 7}, {9, 2}, {2, 2}}},
        {"turned, fractional", {{1.3, 6.1}, {7.9, 8.6}, {10.4, 2.2}, {3.7, 0.4}}},
        {"vertices on centres", {{5.5, 8.5}, {11.5, 4.5}, {5.5, 0.5}, {0.5, 4.5}}},
        {"beyond every side", {{-4, 12}, {15, 11}, {16, -3}, {-3, -2}}},
        {"partly outside", {{-2.2, 5.4}, {6.6, 10.5}, {9.1, 3.3}, {0.2, -1.7}}},
        {"crossed outline", {{1, 8}, {10, 1}, {10, 8}, {1, 1}}},
        {"one row high", {{2.2, 4.9}, {9.6, 4.9}, {9.6, 4.1}, {2.2, 4.1}}},
        {"no area", {{3, 3}, {6, 6}, {6, 6}, {3, 3}}},
        {"translucent row only", {{0, 1}, {12, 1}, {12, 0}, {0, 0}}},
        // Corners beyond an int: no conversion may overflow.
        {"corners at +-2^31", {{-kFar, kFar}, {kFar, kFar}, {kFar, -kFar}, {-kFar, -kFar}}},
        {"a band beyond an int", {{-kFar, kFar}, {5.2, kFar}, {4.1, -kFar}, {-kFar, -kFar}}},
        {"beyond an int on the right", {{kFar, 6}, {2 * kFar, 6}, {2 * kFar, 2}, {kFar, 2}}},
        {"turned, at 2^40", {{-kFar * 512, 3}, {6, kFar * 512}, {kFar * 512, 4}, {5, -kFar * 512}}},
    };
    // A translucent, an opaque and a fully transparent fill, so that blending, plain replacement
    // and the zero-alpha case are each tried on every shape.
    const ui::Color colours[] = {{1.0, 177 / 255.0, 54 / 255.0, 0.3},
                                 {0.2, 0.4, 0.9, 1.0},
                                 {0.5, 0.5, 0.5, 0.0}};
    const auto processing = makePlatformImageProcessing();
    for (const auto& c : cases) {
        for (const auto& colour : colours) {
            const ui::Image out = processing->fillQuadrilateral(in, c.quad, colour);
            const ui::Image want = referenceFill(in, c.quad, colour);
            ASSERT_EQ(out.rgba.size(), want.rgba.size());
            // The index is unpacked for the message: four bytes a pixel and twelve pixels a row.
            // The casts to int make a failure print numbers instead of characters.
            for (std::size_t i = 0; i < want.rgba.size(); ++i)
                ASSERT_EQ(int(out.rgba[i]), int(want.rgba[i]))
                    << c.name << ", alpha " << colour.alpha << ": row " << i / 4 / 12
                    << " col " << i / 4 % 12 << " channel " << i % 4;
        }
    }
}

TEST(ImageProcessingTest, CornersAtTheEndsOfTheDoublesFillWithoutFault) {
    const auto processing = makePlatformImageProcessing();
    const ui::Image in = ui::Image::filled(6, 4, 10, 20, 30);
    const double big = std::numeric_limits<double>::max();
    for (const Quadrilateral& quad :
         {Quadrilateral{{-big, big}, {big, big}, {big, -big}, {-big, -big}},
          Quadrilateral{{-1e300, 2}, {3, 1e300}, {1e300, 2}, {3, -1e300}},
          Quadrilateral{{0, 0}, {0, 0}, {std::numeric_limits<double>::infinity(), 0}, {0, 0}}}) {
        // Only the size of the result is checked. Differences between such corners can overflow to
        // infinity, so the crossing formula gives no dependable pixels to compare with.
        EXPECT_EQ(processing->fillQuadrilateral(in, quad, {1, 0, 0, 0.5}).rgba.size(),
                  in.rgba.size());
    }
}

TEST(ImageProcessingTest, AFramePastTheImageLimitsIsNotWorkedOn) {
    installImageLimits({.maxPixels = 100, .maxSide = 16});
    const auto processing = makePlatformImageProcessing();
    // Each frame breaks one limit alone: 17x2 is too wide with just 34 pixels, and 11x10 has 110
    // pixels with both sides under 16.
    for (const ui::Image& frame : {ui::Image::filled(17, 2, 10, 20, 30),
                                   ui::Image::filled(11, 10, 10, 20, 30)}) {
        EXPECT_EQ(processing->colorControls(frame, {0.2, 2.0, 0.5}).rgba, frame.rgba);
        EXPECT_EQ(processing->fillQuadrilateral(frame, {{0, 9}, {9, 9}, {9, 0}, {0, 0}},
                                                {1, 0, 0, 1})
                      .rgba,
                  frame.rgba);
        EXPECT_TRUE(processing->detectRectangles(frame, 1.6, 10).empty());
    }
    // Exactly 100 pixels is still allowed. The same controls must change this frame, which shows
    // that the unchanged results above come from the limits and not from controls without effect.
    const ui::Image within = ui::Image::filled(10, 10, 10, 20, 30);
    EXPECT_NE(processing->colorControls(within, {0.2, 2.0, 0.5}).rgba, within.rgba);
    // Later tests in the process would otherwise run under the lowered limits. The checks above
    // are EXPECT and not ASSERT, so a failing one does not return before this line.
    installImageLimits({});
}

}  // namespace
}  // namespace tarvo::platform
