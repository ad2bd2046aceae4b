// The card-rectangle detector as a host meets it: the public headers alone, linked against the
// shared library, so every call made here has to be exported.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "sdktarvo/SDKTarvo.hpp"

namespace {

using tarvo::camera::ImageHandOver;
using tarvo::camera::VNRectangleFeature;
using tarvo::platform::Quadrilateral;
using tarvo::platform::ui::Image;
using tarvo::platform::ui::Point;
using tarvo::platform::ui::Rect;

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// A light 256x160 card (the ID-1 proportion) on a dark frame: columns 160..415, rows 100..259,
// so in y-up image space its corners are (160, 140), (416, 140), (416, 300) and (160, 300).
Image frameWithCard() {
    Image frame = Image::filled(kWidth, kHeight, 40, 40, 40);
    for (int row = 100; row < 260; ++row)
        for (int col = 160; col < 416; ++col)
            for (int i = 0; i < 3; ++i)
                frame.rgba[(static_cast<std::size_t>(row) * kWidth + col) * 4 + i] = 220;
    return frame;
}

const std::uint8_t* pixel(const Image& image, int row, int col) {
    return &image.rgba[(static_cast<std::size_t>(row) * image.pixelWidth + col) * 4];
}

void expectCorner(const VNRectangleFeature::Corner& corner, double x, double y) {
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->first, x, 3.0);
    EXPECT_NEAR(corner->second, y, 3.0);
}

// The diagnostic lines are not what is checked here.
class SDKTProcessImageTest : public ::testing::Test {
  protected:
    void SetUp() override { tarvo::platform::Log::setThreshold(tarvo::platform::LogThreshold::off); }
    void TearDown() override { tarvo::platform::Log::setThreshold(previous_); }

  private:
    tarvo::platform::LogThreshold previous_ = tarvo::platform::Log::threshold();
};

TEST_F(SDKTProcessImageTest, FindsHighlightsAndHandsBackTheCard) {
    const SDKTProcessImage process;
    const Image frame = frameWithCard();
    ImageHandOver cop(frame);
    const auto found = process.captureProcess(cop, true, nullptr);
    EXPECT_EQ(cop.take(), nullptr);
    EXPECT_FALSE(found.second);
    ASSERT_TRUE(found.first);
    expectCorner(found.first->bottomLeft(), 160, 140);
    expectCorner(found.first->bottomRight(), 416, 140);
    expectCorner(found.first->topRight(), 416, 300);
    expectCorner(found.first->topLeft(), 160, 300);

    // Orange over the card, the filtered frame elsewhere.
    const Image filtered = process.filteredImageUsingContrastFilter(frame);
    ASSERT_EQ(found.third.rgba.size(), filtered.rgba.size());
    EXPECT_NE(pixel(found.third, 180, 288)[2], pixel(filtered, 180, 288)[2]);
    EXPECT_EQ(pixel(found.third, 20, 20)[2], pixel(filtered, 20, 20)[2]);

    // The rectangle handed back with a later frame is used as it is, without detection.
    ImageHandOver later(frame);
    const auto kept = process.captureProcess(later, false, found.first);
    EXPECT_EQ(kept.first, found.first);
    EXPECT_TRUE(kept.second);
    EXPECT_EQ(kept.third.rgba, found.third.rgba);
}

TEST_F(SDKTProcessImageTest, GeometryFiltersAndFeaturesAcrossTheLibraryBoundary) {
    const SDKTProcessImage process;
    const Quadrilateral a{{0, 160}, {100, 160}, {100, 0}, {0, 0}};  // left / top = 1.6
    const Quadrilateral b{{0, 100}, {160, 100}, {160, 0}, {0, 0}};
    EXPECT_EQ(SDKTProcessImage::_biggestRectangle({b, a}), a);
    const auto named = SDKTProcessImage::biggestRectangle({{{0, 0}, {10, 16}, {0, 16}, {10, 0}}});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->print(),
              "VNRectangleFeature===>tl=(0.0,16.0),tr=(10.0,16.0),bl=(0.0,0.0),br=(10.0,0.0)");
    const std::array<Point, 3> points{Point{3, 4}, Point{-1, 9}, Point{7, 2}};
    EXPECT_EQ(SDKTProcessImage::cGRectSmallestWithCGPoints(points, 3), (Rect{{-1, 2}, {8, 7}}));

    const auto detector = process.highAccuracyRectangleDetector();
    ASSERT_TRUE(detector);
    EXPECT_FALSE(detector->featuresInImage(frameWithCard()).empty());
    const Image grey = process.filteredImageUsingEnhanceFilter(Image::filled(2, 2, 200, 30, 90));
    EXPECT_EQ(pixel(grey, 1, 1)[0], pixel(grey, 1, 1)[1]);
    EXPECT_EQ(pixel(grey, 1, 1)[1], pixel(grey, 1, 1)[2]);
    EXPECT_EQ(process.drawHighlightOverlay(VNRectangleFeature(), grey).rgba, grey.rgba);

    // A sealed feature refuses a corner with the library's own failure type.
    VNRectangleFeature feature;
    feature.seal();
    EXPECT_THROW(feature.setTopLeft(std::make_pair(1.0, 2.0)), tarvo::foundation::Failure);
}

}  // namespace
