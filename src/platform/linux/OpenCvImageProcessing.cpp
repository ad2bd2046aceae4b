#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/ImageProcessing.hpp"

namespace tarvo::platform::linux_impl {
namespace {

// Detection pipeline constants, tuned on 1280x720 frames of an ID-1 card.
constexpr int kBlurSize = 5;               // Gaussian kernel, pixels
constexpr double kCannyLow = 40.0;          // hysteresis thresholds of the edge pass
constexpr double kCannyHigh = 120.0;
constexpr double kApproxEpsilon = 0.02;     // polygon fit tolerance, share of the perimeter
constexpr double kMinAreaShare = 0.02;      // smallest candidate, share of the frame's area
constexpr double kRatioTolerance = 0.35;    // side ratio within this share of the hint
constexpr double kDuplicateDistance = 8.0;  // corners this close name the same outline

bool usable(const ui::Image& image) {
    return !image.empty() &&
           image.rgba.size() == static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4;
}

cv::Mat rgbaMat(const ui::Image& image) {
    return cv::Mat(image.pixelHeight, image.pixelWidth, CV_8UC4,
                   const_cast<std::uint8_t*>(image.rgba.data()));
}

double distance(cv::Point2d a, cv::Point2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Names the corners by position in y-up space: the two with the larger y are the top pair.
Quadrilateral named(const std::vector<cv::Point>& corners, int height) {
    std::array<ui::Point, 4> p;
    for (int i = 0; i < 4; ++i) p[i] = {double(corners[i].x), double(height - corners[i].y)};
    std::sort(p.begin(), p.end(), [](const ui::Point& a, const ui::Point& b) { return a.y > b.y; });
    const auto [tl, tr] = std::minmax(p[0], p[1], [](auto& a, auto& b) { return a.x < b.x; });
    const auto [bl, br] = std::minmax(p[2], p[3], [](auto& a, auto& b) { return a.x < b.x; });
    return {tl, tr, br, bl};
}

bool nearRatio(const std::vector<cv::Point>& q, double hint) {
    const double a = (distance(q[0], q[1]) + distance(q[2], q[3])) / 2.0;
    const double b = (distance(q[1], q[2]) + distance(q[3], q[0])) / 2.0;
    if (a <= 0.0 || b <= 0.0) return false;
    const double ratio = std::max(a, b) / std::min(a, b);
    return std::abs(ratio - hint) <= kRatioTolerance * hint;
}

bool sameOutline(const std::vector<cv::Point>& a, const std::vector<cv::Point>& b) {
    for (const auto& p : a) {
        double nearest = 1e300;
        for (const auto& q : b) nearest = std::min(nearest, distance(p, q));
        if (nearest > kDuplicateDistance) return false;
    }
    return true;
}

bool insideQuad(const std::array<cv::Point2d, 4>& poly, double x, double y) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

class OpenCvImageProcessing final : public ImageProcessing {
  public:
    ui::Image colorControls(const ui::Image& image, ColorControls c) const override {
        if (!usable(image)) return image;
        try {
            // The rule is linear in the colour, so one matrix pass applies it; saturate_cast
            // rounds and clamps.
            const std::array<double, 3> luma{0.2126, 0.7152, 0.0722};
            cv::Mat m = cv::Mat::zeros(4, 5, CV_64F);
            const double offset = 255.0 * ((c.brightness - 0.5) * c.contrast + 0.5);
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    m.at<double>(i, j) = c.contrast * ((1.0 - c.saturation) * luma[j] +
                                                       (i == j ? c.saturation : 0.0));
                m.at<double>(i, 4) = offset;
            }
            m.at<double>(3, 3) = 1.0;
            ui::Image out{image.pixelWidth, image.pixelHeight, image.scale,
                          std::vector<std::uint8_t>(image.rgba.size())};
            cv::Mat dst(out.pixelHeight, out.pixelWidth, CV_8UC4, out.rgba.data());
            cv::transform(rgbaMat(image), dst, m);
            return out;
        } catch (const cv::Exception&) {
            return image;
        }
    }

    std::vector<Quadrilateral> detectRectangles(const ui::Image& image, double aspectRatio,
                                                int maxCount) const override {
        if (!usable(image) || maxCount <= 0) return {};
        try {
            cv::Mat grey, edges;
            cv::cvtColor(rgbaMat(image), grey, cv::COLOR_RGBA2GRAY);
            cv::GaussianBlur(grey, grey, cv::Size(kBlurSize, kBlurSize), 0);
            cv::Canny(grey, edges, kCannyLow, kCannyHigh);
            cv::dilate(edges, edges, cv::Mat());  // closes one-pixel gaps in the outline
            std::vector<std::vector<cv::Point>> contours;
            cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);

            const double minArea = kMinAreaShare * image.pixelWidth * image.pixelHeight;
            std::vector<std::pair<double, std::vector<cv::Point>>> found;
            for (const auto& contour : contours) {
                std::vector<cv::Point> poly;
                cv::approxPolyDP(contour, poly, kApproxEpsilon * cv::arcLength(contour, true),
                                 true);
                if (poly.size() != 4 || !cv::isContourConvex(poly)) continue;
                const double area = cv::contourArea(poly);
                if (area < minArea || !nearRatio(poly, aspectRatio)) continue;
                found.emplace_back(area, std::move(poly));
            }
            std::stable_sort(found.begin(), found.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            // The dilated edge has an outer and an inner outline; the larger one is kept.
            std::vector<std::vector<cv::Point>> kept;
            for (auto& [area, poly] : found) {
                if (static_cast<int>(kept.size()) == maxCount) break;
                const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const auto& k) {
                    return sameOutline(poly, k);
                });
                if (!duplicate) kept.push_back(std::move(poly));
            }
            std::vector<Quadrilateral> result;
            for (const auto& poly : kept) result.push_back(named(poly, image.pixelHeight));
            return result;
        } catch (const cv::Exception&) {
            return {};
        }
    }

    ui::Image fillQuadrilateral(const ui::Image& image, const Quadrilateral& quad,
                                ui::Color colour) const override {
        if (!usable(image)) return image;
        const double h = image.pixelHeight;
        // Rows run downwards: row = height - y.
        const std::array<cv::Point2d, 4> poly{
            cv::Point2d{quad.topLeft.x, h - quad.topLeft.y},
            cv::Point2d{quad.topRight.x, h - quad.topRight.y},
            cv::Point2d{quad.bottomRight.x, h - quad.bottomRight.y},
            cv::Point2d{quad.bottomLeft.x, h - quad.bottomLeft.y}};
        double minX = poly[0].x, maxX = poly[0].x, minY = poly[0].y, maxY = poly[0].y;
        for (const auto& p : poly) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return image;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
        const int x1 = std::min(image.pixelWidth - 1, static_cast<int>(std::ceil(maxX)));
        const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
        const int y1 = std::min(image.pixelHeight - 1, static_cast<int>(std::ceil(maxY)));
        const double a = std::clamp(colour.alpha, 0.0, 1.0);
        const std::array<double, 3> src{std::clamp(colour.red, 0.0, 1.0),
                                        std::clamp(colour.green, 0.0, 1.0),
                                        std::clamp(colour.blue, 0.0, 1.0)};
        ui::Image out = image;
        for (int row = y0; row <= y1; ++row) {
            for (int col = x0; col <= x1; ++col) {
                if (!insideQuad(poly, col + 0.5, row + 0.5)) continue;
                std::uint8_t* px = &out.rgba[(static_cast<std::size_t>(row) * out.pixelWidth + col) * 4];
                const double da = px[3] / 255.0;
                const double oa = a + da * (1.0 - a);
                for (int i = 0; i < 3; ++i) {
                    const double blended =
                        oa > 0.0 ? (a * src[i] + (1.0 - a) * da * (px[i] / 255.0)) / oa : 0.0;
                    px[i] = static_cast<std::uint8_t>(std::lround(blended * 255.0));
                }
                px[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0));
            }
        }
        return out;
    }
};

}  // namespace
}  // namespace tarvo::platform::linux_impl

namespace tarvo::platform {

std::shared_ptr<ImageProcessing> makePlatformImageProcessing() {
    return std::make_shared<linux_impl::OpenCvImageProcessing>();
}

}  // namespace tarvo::platform
