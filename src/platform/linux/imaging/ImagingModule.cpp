// The imaging module: the edge pass of card detection and picture scaling through OpenCV, behind
// the C interface of ImagingModule.hpp. Nothing thrown leaves it.
#include "platform/linux/imaging/ImagingModule.hpp"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

// Edge pass constants, tuned on 1280x720 frames of an ID-1 card.
constexpr int kBlurSize = 5;            // Gaussian kernel, pixels
constexpr double kCannyLow = 40.0;       // hysteresis thresholds of the edge pass
constexpr double kCannyHigh = 120.0;
constexpr double kApproxEpsilon = 0.02;  // polygon fit tolerance, share of the perimeter

// The edge pass's working planes, one set per thread: nothing read from them outlives a call,
// they only spare each call its allocations.
struct DetectionPlanes {
    cv::Mat a;
    cv::Mat b;
};
thread_local DetectionPlanes detectionPlanes;

cv::Mat rgbaMat(const unsigned char* rgba, int width, int height) {
    return cv::Mat(height, width, CV_8UC4, const_cast<unsigned char*>(rgba));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int tarvo_imaging_version(void) {
    return TARVO_IMAGING_VERSION;
}

__attribute__((visibility("default"))) int tarvo_imaging_find_quadrilaterals(
    const unsigned char* rgba, int width, int height, tarvo_imaging_quadrilateral_fn candidate,
    void* context) {
    try {
        // Each stage writes the plane the stage before it read, so a frame of the same size
        // reuses this thread's planes instead of faulting in fresh pages for every one.
        DetectionPlanes& planes = detectionPlanes;
        cv::cvtColor(rgbaMat(rgba, width, height), planes.a, cv::COLOR_RGBA2GRAY);
        cv::GaussianBlur(planes.a, planes.b, cv::Size(kBlurSize, kBlurSize), 0);
        cv::Canny(planes.b, planes.a, kCannyLow, kCannyHigh);
        cv::dilate(planes.a, planes.b, cv::Mat());  // closes one-pixel gaps in the outline
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(planes.b, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
        std::vector<cv::Point> poly;
        for (const auto& contour : contours) {
            cv::approxPolyDP(contour, poly, kApproxEpsilon * cv::arcLength(contour, true), true);
            if (poly.size() != 4 || !cv::isContourConvex(poly)) continue;
            const int corners[8] = {poly[0].x, poly[0].y, poly[1].x, poly[1].y,
                                    poly[2].x, poly[2].y, poly[3].x, poly[3].y};
            candidate(context, corners, cv::contourArea(poly));
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

__attribute__((visibility("default"))) int tarvo_imaging_scale(const unsigned char* source,
                                                               int width, int height,
                                                               unsigned char* target,
                                                               int targetWidth, int targetHeight) {
    try {
        const bool shrinking = targetWidth < width && targetHeight < height;
        cv::Mat from = rgbaMat(source, width, height);
        // A large shrink is first halved while the picture stays at least four times the
        // target: averaging 2x2 blocks is OpenCV's fast path and box averages compose, so the
        // picture comes out all but the same at a fraction of the cost.
        while (shrinking && from.cols % 2 == 0 && from.rows % 2 == 0 &&
               from.cols >= 4 * targetWidth && from.rows >= 4 * targetHeight) {
            cv::Mat half;
            cv::resize(from, half, cv::Size(from.cols / 2, from.rows / 2), 0, 0, cv::INTER_AREA);
            from = half;
        }
        // Drawn straight into the caller's pixels: a matrix of the size and type asked for is
        // written in place.
        cv::Mat to(targetHeight, targetWidth, CV_8UC4, target);
        cv::resize(from, to, cv::Size(targetWidth, targetHeight), 0, 0,
                   shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
        return to.data == target ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
