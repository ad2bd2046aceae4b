/*
 * Runs ProcessImage on synthetic frames and compares the corners, flag and picture it returns with
 * what was drawn. drawnCard computes a card's corners, frameWith paints them and degrades the
 * picture, and an ImageHandOver carries the frame into captureProcess, which empties it. The
 * result holds the rectangle, a flag that is true when the rectangle passed in is handed back
 * without detection, and the filtered picture with any highlight. The tests without detection use
 * small plain images so that pixels can be predicted, and one test races two threads for the same
 * frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <thread>

#include "camera/ProcessImage.hpp"
#include "platform/ImageProcessing.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::camera {
namespace {

using platform::Quadrilateral;
using platform::ui::Image;
using platform::ui::Point;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Grey levels from 0 to 255, each used for red, green and blue alike.
struct Shade {
    std::uint8_t background;
    std::uint8_t card;
};

// An ID-1 card (85.6 x 53.98 mm at 5 px/mm) centred in the frame, turned by `degrees`, its far
// edge `foreshortening` times as long as its near one; corners in y-up image space.
Quadrilateral drawnCard(double degrees, double foreshortening) {
    // Half the card's width and height, 214 and 134.95 pixels, because the corners are laid out
    // around the origin before being turned.
    const double w = 85.6 * 5 / 2, h = 53.98 * 5 / 2;
    // Order is top left, top right, bottom right, bottom left. Only the upper edge is scaled, so
    // 0.88 shortens its half width from 214 to 188.32 and leaves the lower edge as it is.
    const Point local[4] = {{-w * foreshortening, h}, {w * foreshortening, h}, {w, -h}, {-w, -h}};
    const double a = degrees * std::numbers::pi / 180;
    Point p[4];
    // Rotates about the origin, then moves to the frame's centre (640, 360). With y pointing up a
    // positive angle turns anticlockwise. At 0 degrees and no foreshortening the top left corner
    // lands on (426, 494.95).
    for (int i = 0; i < 4; ++i)
        p[i] = {kWidth / 2.0 + local[i].x * std::cos(a) - local[i].y * std::sin(a),
                kHeight / 2.0 + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
    return {p[0], p[1], p[2], p[3]};
}

// The frame: the card filled over a plain background, then noise, then a JPEG round trip.
Image frameWith(const std::optional<Quadrilateral>& card, Shade shade, int noise) {
    const auto processing = platform::makePlatformImageProcessing();
    Image frame = Image::filled(kWidth, kHeight, shade.background, shade.background,
                                shade.background);
    if (card) {
        // The fill colour takes fractions, so a card shade of 220 becomes about 0.863.
        const double c = shade.card / 255.0;
        frame = processing->fillQuadrilateral(frame, *card, {c, c, c, 1.0});
    }
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(27);
    std::uniform_int_distribution<int> jitter(-noise, noise);
    // Every colour channel gets its own jitter, while each fourth byte, the alpha, is left alone.
    // The clamp stops a byte from wrapping: 250 + 12 stays at 255 and doesn't become 6.
    for (std::size_t i = 0; i < frame.rgba.size(); ++i)
        if (i % 4 != 3) frame.rgba[i] = std::clamp(frame.rgba[i] + jitter(random), 0, 255);
    const auto codec = platform::makePlatformImageCodec();
    return *codec->decode(codec->encodeJpeg(frame, 0.85));
}

// Allows three pixels on each axis, as noise and JPEG blur the edges. The ASSERT leaves only this
// helper, so the caller still goes on to the remaining corners.
void expectNear(const VNRectangleFeature::Corner& got, const VNRectangleFeature::Corner& want,
                const char* corner) {
    ASSERT_TRUE(got && want) << corner;
    EXPECT_NEAR(got->first, want->first, 3.0) << corner;
    EXPECT_NEAR(got->second, want->second, 3.0) << corner;
}

TEST(ProcessImageDetectionTest, FindsTheDrawnCardCorners) {
    platform::headless::ScopedLogCapture capture;
    struct Case {
        const char* name;
        Shade shade;
        double degrees;
        double foreshortening;
    };
    // Both polarities are covered, so detection can't rely on the card being the lighter side. The
    // negative angle turns the card clockwise.
    const Case cases[] = {
        {"light on dark", {40, 220}, 0, 1.0},
        {"dark on light", {215, 45}, 0, 1.0},
        {"turned 12 degrees", {40, 220}, 12, 1.0},
        {"turned 30 degrees, dark on light", {215, 45}, -30, 1.0},
        {"in perspective", {40, 220}, 8, 0.88},
    };
    const ProcessImage process;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quadrilateral card = drawnCard(c.degrees, c.foreshortening);
        ImageHandOver cop(frameWith(card, c.shade, 12));
        const auto result = process.captureProcess(cop, true, nullptr);
        // False even though a rectangle is returned, because it was detected in this frame and not
        // carried over.
        EXPECT_FALSE(result.second);
        ASSERT_TRUE(result.first);
        // The drawn points go through biggestRectangle so that ProcessImage names the corners,
        // since drawnCard's own order needn't match those names once the card is turned.
        const auto want = ProcessImage::biggestRectangle({card});
        expectNear(result.first->topLeft(), want->topLeft(), "top left");
        expectNear(result.first->topRight(), want->topRight(), "top right");
        expectNear(result.first->bottomRight(), want->bottomRight(), "bottom right");
        expectNear(result.first->bottomLeft(), want->bottomLeft(), "bottom left");
        EXPECT_TRUE(capture->contains(result.first->print()));
    }
    // The detector's corners show as numbers: no measurement is hidden.
    for (const auto& line : capture->lines()) {
        if (line.starts_with("---------_lst=")) {
            EXPECT_NE(line.find(" rectangles [("), std::string::npos) << line;
            EXPECT_EQ(line.find('<'), std::string::npos) << line;
        }
    }
}

TEST(ProcessImageDetectionTest, AFrameWithoutACardGivesTheFilteredFrame) {
    platform::headless::ScopedLogCapture capture;
    const ProcessImage process;
    // The card shade of 0 has no effect without a card. The noise spreads the background over 78
    // to 102 before the JPEG step.
    const Image frame = frameWith(std::nullopt, {90, 0}, 12);
    ImageHandOver cop(frame);
    const auto result = process.captureProcess(cop, true, nullptr);
    EXPECT_EQ(result.first, nullptr);
    // Finding nothing is still a detection, so the flag stays false, unlike in the calls that skip
    // detection.
    EXPECT_FALSE(result.second);
    EXPECT_EQ(result.third.rgba, process.filteredImageUsingContrastFilter(frame).rgba);
    EXPECT_TRUE(capture->contains("---------_lst=0 rectangles []"));
}

TEST(ProcessImageCaptureTest, WithoutDetectionUsesTheEarlierRectangle) {
    platform::headless::ScopedLogCapture capture;
    const ProcessImage process;
    const Image frame = Image::filled(40, 30, 100, 150, 200);
    const Image filtered = process.filteredImageUsingContrastFilter(frame);

    // First round: no detection and no earlier rectangle, so nothing is highlighted and the
    // picture has to equal the filtered frame byte for byte.
    ImageHandOver first(frame);
    const auto none = process.captureProcess(first, false, nullptr);
    EXPECT_EQ(none.first, nullptr);
    EXPECT_TRUE(none.second);
    EXPECT_EQ(none.third.rgba, filtered.rgba);
    EXPECT_FALSE(capture->contains("VNRectangleFeature===>"));
    EXPECT_TRUE(capture->contains("--image received===40x30 RGBA image"));
    EXPECT_TRUE(capture->contains("---image return===40x30 RGBA image"));

    // Corners (10, 20) .. (30, 5) in y-up space: rows 10..24, columns 10..29.
    const auto earlier = ProcessImage::biggestRectangle({{{10, 20}, {30, 20}, {30, 5}, {10, 5}}});
    ImageHandOver second(frame);
    const auto again = process.captureProcess(second, false, earlier);
    EXPECT_EQ(again.first, earlier);
    EXPECT_TRUE(again.second);
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 40; ++col) {
            const std::size_t at = (static_cast<std::size_t>(row) * 40 + col) * 4;
            // Image rows run downwards while the corners are y-up, so row = 30 - y: y 20 gives row
            // 10 and y 5 gives row 25, which is excluded.
            const bool inside = row >= 10 && row < 25 && col >= 10 && col < 30;
            const double orange[3] = {255, 177, 54};
            for (int i = 0; i < 3; ++i) {
                // The highlight is 30 percent orange over the filtered frame. A filtered red of
                // 100 would become 0.3 * 255 + 70 = 146.5, and the tolerance of 1 absorbs the
                // rounding.
                const double want = inside ? 0.3 * orange[i] + 0.7 * filtered.rgba[at + i]
                                           : filtered.rgba[at + i];
                // ASSERT and not EXPECT, so a misplaced highlight stops at the first wrong pixel
                // and doesn't report up to 3600 of them.
                ASSERT_NEAR(again.third.rgba[at + i], want, 1.0) << row << "," << col;
            }
        }
    }
    EXPECT_TRUE(capture->contains(
        "VNRectangleFeature===>tl=(10.0,20.0),tr=(30.0,20.0),bl=(10.0,5.0),br=(30.0,5.0)"));
}

TEST(ProcessImageCaptureTest, AnEmptyHandOverGivesTheLastRectangleAndNoImage) {
    platform::headless::ScopedLogCapture capture;
    const ProcessImage process;
    const auto earlier = ProcessImage::biggestRectangle({{{0, 16}, {10, 16}, {10, 0}, {0, 0}}});
    ImageHandOver cop(Image::filled(4, 4, 1, 2, 3));
    ASSERT_TRUE(cop.take());
    EXPECT_EQ(cop.take(), nullptr);  // a second take finds it empty
    // Detection is requested, but with no frame to search the earlier rectangle comes back and the
    // flag is true, as if detection had been skipped.
    const auto result = process.captureProcess(cop, true, earlier);
    EXPECT_EQ(result.first, earlier);
    EXPECT_TRUE(result.second);
    EXPECT_TRUE(result.third.empty());
    EXPECT_TRUE(capture->contains("the hand-over was empty"));
}

TEST(ProcessImageCaptureTest, ExactlyOneOfTwoRacingCallsGetsTheFrame) {
    platform::headless::ScopedLogCapture capture;
    const ProcessImage process;
    ImageHandOver cop;
    std::atomic<int> winners{0};
    // Each barrier counts three parties: the two racers and this thread. The first holds the
    // racers until the frame is in place, the second holds this thread until both have finished.
    std::barrier start(3);
    std::barrier done(3);
    constexpr int kRounds = 10000;
    const auto racer = [&] {
        for (int round = 0; round < kRounds; ++round) {
            start.arrive_and_wait();
            // The loser finds the hand-over empty and gets an empty picture, so a picture with
            // content marks the winner.
            if (!process.captureProcess(cop, false, nullptr).third.empty()) ++winners;
            done.arrive_and_wait();
        }
    };
    // Declared after everything the racers refer to, so they are joined before any of it is
    // destroyed.
    std::jthread a(racer), b(racer);
    int failures = 0;
    // Must run as many rounds as the racers do, or one side would wait at a barrier forever.
    for (int round = 0; round < kRounds; ++round) {
        cop.put(Image::filled(2, 2, 9, 9, 9));
        start.arrive_and_wait();
        done.arrive_and_wait();
        // Reads and resets the count while both racers are held at the next start. A count of 0
        // means the frame was lost, 2 that it was handed out twice.
        if (winners.exchange(0) != 1) ++failures;
    }
    EXPECT_EQ(failures, 0);
}

TEST(ProcessImageFilterTest, EnhanceFilterGivesGrey) {
    const ProcessImage process;
    // A mostly red, a mostly green and a mixed pixel. The test asks only for equal channels, not
    // for a particular grey.
    Image image{3, 1, 1.0, {250, 10, 10, 255, 10, 250, 10, 255, 30, 60, 90, 255}};
    const Image out = process.filteredImageUsingEnhanceFilter(image);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(out.rgba[p * 4], out.rgba[p * 4 + 1]);
        EXPECT_EQ(out.rgba[p * 4], out.rgba[p * 4 + 2]);
    }
}

TEST(ProcessImagePictureTest, DetectedCardWithItsHighlight) {
    platform::headless::ScopedLogCapture capture;
    const ProcessImage process;
    ImageHandOver cop(frameWith(drawnCard(-18, 0.9), {50, 210}, 12));
    const auto result = process.captureProcess(cop, true, nullptr);
    ASSERT_TRUE(result.first);
    // Needed first, as opening an output stream doesn't create directories. An existing directory
    // is no error.
    std::filesystem::create_directories("screens");
    std::ofstream("screens/process_image_detected_card.png", std::ios::binary)
        << platform::makePlatformImageCodec()->encodePng(result.third);
}

}  // namespace
}  // namespace tarvo::camera
