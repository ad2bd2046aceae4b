/*
 * Filters a camera frame, finds the card's rectangle in it and paints a highlight over that
 * rectangle. captureProcess takes the frame out of the hand-over and moves it through each step,
 * so the input handle is empty afterwards. With detection on, the rectangles found are narrowed to
 * one and its corners are put in order; with detection off, the rectangle passed in is drawn
 * again. All steps share one image-processing instance, and without it the filters and the
 * highlight give back their input.
 */
#include "camera/ProcessImage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "camera/RectangleLine.hpp"
#include "platform/ImageProcessing.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::camera {

using platform::Quadrilateral;
using platform::ui::Image;
using platform::ui::Point;

namespace {

constexpr double kFrameContrast = 1.1;
constexpr float kEnhanceBrightness = 0.0f;
constexpr float kEnhanceContrast = 1.14f;
constexpr float kEnhanceSaturation = 0.0f;
constexpr double kDetectorAspectRatio = 1.6;
constexpr int kDetectorMaxFeatureCount = 10;
constexpr double kTargetSideRatio = 1.6;
// A rectangle whose ratio is more than 100 away from the target can't become the best one.
constexpr double kStartingBestDifference = 100.0;
constexpr platform::ui::Color kHighlight{1.0, 177 / 255.0, 54 / 255.0, 0.3};

// The platform's image processing keeps no state and every call is thread-safe, so one
// instance serves every call on every thread. Null where the platform has none.
const platform::ImageProcessing* imageProcessing() {
    // A function-local static is initialized once, even when several threads arrive together, and
    // it keeps the instance alive behind the raw pointer returned below.
    static const std::shared_ptr<const platform::ImageProcessing> shared =
        platform::makePlatformImageProcessing();
    return shared.get();
}

// A filter without image processing answers its input. Works in the pixels of `image`.
Image withColorControls(Image image, platform::ColorControls controls) {
    const auto* processing = imageProcessing();
    return processing ? processing->colorControls(std::move(image), controls) : image;
}

constexpr platform::ColorControls kFrameControls{0.0, kFrameContrast, 1.0};

// A frame in a line, by its size and kind only ("WxH RGBA image", "no image"): its pixels never
// reach a line.
struct FrameSize {
    // A reference, so build this only inside the print call; a stored one could outlive its image.
    const Image& image;
};
void appendShown(foundation::text::LineText& line, FrameSize frame) {
    if (frame.image.empty()) {
        line.words("no image");
        return;
    }
    foundation::text::appendLine(line, "{}x{} RGBA image", frame.image.pixelWidth,
                                 frame.image.pixelHeight);
}

// Detected rectangles in a line: "N rectangles [" and each one's corners, "(x,y)" from the
// top left clockwise, the rectangles apart by ", ".
struct Detected {
    const std::vector<Quadrilateral>& list;
};
void appendShown(foundation::text::LineText& line, const Detected& detected) {
    foundation::text::appendLine(line, "{} rectangles [", detected.list.size());
    for (std::size_t i = 0; i < detected.list.size(); ++i) {
        if (i > 0) line.words(", ");
        const Quadrilateral& q = detected.list[i];
        for (const Point& p : {q.topLeft, q.topRight, q.bottomRight, q.bottomLeft})
            foundation::text::appendLine(line, "({},{})", Measured{p.x}, Measured{p.y});
    }
    line.words("]");
}

// The highlight drawn in the pixels of `image`; unchanged without all four corners.
Image highlighted(const VNRectangleFeature& rectangleFeature, Image image) {
    const auto* processing = imageProcessing();
    // The corner check must come before the lambda below, which dereferences each corner without
    // testing it.
    if (!processing || !rectangleFeature.hasAllCorners()) return image;
    const auto point = [](const VNRectangleFeature::Corner& c) { return Point{c->first, c->second}; };
    const Quadrilateral quad{point(rectangleFeature.topLeft()), point(rectangleFeature.topRight()),
                             point(rectangleFeature.bottomRight()),
                             point(rectangleFeature.bottomLeft())};
    return processing->fillQuadrilateral(std::move(image), quad, kHighlight);
}

// Both differences are narrowed to float before the length is taken: (0,0) to (3,4) gives 5.
float sideLength(Point a, Point b) {
    return std::hypotf(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y));
}

}  // namespace

std::vector<Quadrilateral> RectangleDetector::featuresInImage(const Image& image) const {
    const auto* processing = imageProcessing();
    // An empty list therefore means either no rectangle in the image or no image processing.
    if (!processing) return {};
    return processing->detectRectangles(image, aspectRatio_, maxFeatureCount_);
}

ProcessImage::Result ProcessImage::captureProcess(
    ImageHandOver& cop, bool boderDetect,
    std::shared_ptr<const VNRectangleFeature> lastRectangle) const {
    const std::unique_ptr<Image> received = cop.take();
    if (!received) {
        // A handle already taken (or never filled) has no frame to process.
        platform::printError("--image received=== none: the hand-over was empty");
        return {std::move(lastRectangle), true, Image{}};
    }
    platform::printLine("--image received==={}", FrameSize{*received});

    // The frame is ours from here: it is filtered and highlighted in its own pixels.
    Image working = withColorControls(std::move(*received), kFrameControls);
    // The second value stays true while the caller's rectangle is kept and turns false once
    // detection was asked for, even if that found nothing.
    Result result{std::move(lastRectangle), true, Image{}};
    if (boderDetect) {
        std::vector<Quadrilateral> list;
        // Without a detector the list stays empty, so the rectangle passed in is replaced by null
        // and nothing is highlighted.
        if (const auto detector = highAccuracyRectangleDetector())
            list = detector->featuresInImage(working);
        platform::printLine("---------_lst={}", Detected{list});
        result.first = biggestRectangle(list);
        result.second = false;
    }
    if (result.first && result.first->bottomLeft()) {
        printRectangleLine(*result.first);
        working = highlighted(*result.first, std::move(working));
    }
    // From here the frame lives in the result, which is why the next line prints result.third and
    // not working.
    result.third = std::move(working);
    platform::printLine("---image return==={}", FrameSize{result.third});
    return result;
}

Image ProcessImage::filteredImageUsingContrastFilter(const Image& image) const {
    return withColorControls(image, kFrameControls);
}

Image ProcessImage::filteredImageUsingEnhanceFilter(const Image& image) const {
    // The values go in as brightness, contrast and saturation. This preset sets saturation to 0,
    // where the frame preset has 1.
    return withColorControls(image, {kEnhanceBrightness, kEnhanceContrast, kEnhanceSaturation});
}

std::optional<RectangleDetector> ProcessImage::highAccuracyRectangleDetector() const {
    // Without the module that detects, a detector would find no card in any frame.
    const auto* processing = imageProcessing();
    if (!processing || processing->cannotDetect()) return std::nullopt;
    return RectangleDetector(kDetectorAspectRatio, kDetectorMaxFeatureCount);
}

// Picks the rectangle whose left edge divided by its top edge is closest to 1.6; size only settles
// exact ties. With left 160 and top 100 it beats a larger one of 320 by 300, whose ratio is about
// 1.07. Two with sides 80 by 50 and 160 by 100 tie, and the second wins on its side sum, 260
// against 130.
std::optional<Quadrilateral> ProcessImage::_biggestRectangle(
    const std::vector<Quadrilateral>& rectangles) {
    if (rectangles.empty()) return std::nullopt;
    // The first rectangle is the fallback when none passes the comparisons, so a list that isn't
    // empty always gives an answer.
    std::size_t best = 0;
    double bestDifference = kStartingBestDifference;
    float bestSideSum = 0.0f;
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        const Quadrilateral& r = rectangles[i];
        const double top = sideLength(r.topLeft, r.topRight);
        const double left = sideLength(r.topLeft, r.bottomLeft);
        // Orientation counts: left 100 and top 160 gives 0.625, which is 0.975 off the target.
        const double difference = std::abs(kTargetSideRatio - left / top);
        const double sum = left + top;
        // NaN and infinity fail both comparisons, so a zero top edge never wins.
        if (difference < bestDifference) {
            best = i;
            bestDifference = difference;
            bestSideSum = static_cast<float>(sum);
        } else if (difference == bestDifference && static_cast<double>(bestSideSum) < sum) {
            best = i;
            bestSideSum = static_cast<float>(sum);
        }
    }
    return rectangles[best];
}

// Names the chosen rectangle's corners afresh from their positions, with y growing upward,
// whatever names they came with. Null when the list is empty.
std::shared_ptr<const VNRectangleFeature> ProcessImage::biggestRectangle(
    const std::vector<Quadrilateral>& rectangles) {
    const auto r = _biggestRectangle(rectangles);
    if (!r) return nullptr;
    std::array<Point, 4> points{r->topLeft, r->topRight, r->bottomLeft, r->bottomRight};
    Point minimum = points[0], maximum = points[0];
    for (const Point& p : points) {
        minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y)};
        maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y)};
    }
    // The centre of the bounding box, not the average of the corners.
    const double centerY = (minimum.y + maximum.y) / 2;
    const double centerX = (minimum.x + maximum.x) / 2;
    const auto angle = [&](const Point& p) {
        // Adding 135 degrees to atan2 gives a range from -45 to 315, with the jump from highest to
        // lowest lying straight left of the centre, between the two left corners. For a box from
        // (0,0) to (100,50), the corners (0,0), (100,0), (100,50) and (0,50) get about -18, 108,
        // 162 and 288 degrees.
        return std::fmod(std::numbers::pi * 3 / 4 + std::atan2(p.y - centerY, p.x - centerX),
                         2 * std::numbers::pi);
    };
    // Ascending angle runs counterclockwise from the bottom left, and the four setters below rely
    // on that order. Equal angles keep their order in the array.
    std::stable_sort(points.begin(), points.end(),
                     [&](const Point& a, const Point& b) { return angle(a) < angle(b); });
    auto feature = std::make_shared<VNRectangleFeature>();
    const auto corner = [](const Point& p) { return std::make_pair(p.x, p.y); };
    feature->setBottomLeft(corner(points[0]));
    feature->setBottomRight(corner(points[1]));
    feature->setTopRight(corner(points[2]));
    feature->setTopLeft(corner(points[3]));
    // Called after the last corner is set; callers then get the feature through a pointer to
    // const.
    feature->seal();
    return feature;
}

platform::ui::Rect ProcessImage::cGRectSmallestWithCGPoints(std::span<const Point> pointsArray,
                                                            std::int32_t numberOfPoints) {
    if (pointsArray.empty()) return {};
    // The count is raised to at least 1 before it becomes unsigned, so a negative one can't turn
    // into a huge size, and it is then capped at the span's length.
    const std::size_t count =
        std::min<std::size_t>(pointsArray.size(), std::max<std::int32_t>(numberOfPoints, 1));
    Point minimum = pointsArray[0], maximum = pointsArray[0];
    for (std::size_t i = 1; i < count; ++i) {
        minimum = {std::min(minimum.x, pointsArray[i].x), std::min(minimum.y, pointsArray[i].y)};
        maximum = {std::max(maximum.x, pointsArray[i].x), std::max(maximum.y, pointsArray[i].y)};
    }
    // Origin at the smallest x and y: (2,5) and (6,1) give origin (2,1) and size 4 by 4. A single
    // point gives a rectangle of zero size.
    return {minimum, {maximum.x - minimum.x, maximum.y - minimum.y}};
}

Image ProcessImage::drawHighlightOverlay(const VNRectangleFeature& rectangleFeature,
                                         const Image& image) const {
    // The image is passed by value here, so the highlight is drawn on a copy of the argument.
    return highlighted(rectangleFeature, image);
}

}  // namespace tarvo::camera
