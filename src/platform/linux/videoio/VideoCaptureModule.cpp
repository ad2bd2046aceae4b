// The video-capture module: V4L2 cameras through OpenCV's videoio, behind the C interface of
// VideoCaptureModule.hpp. Nothing thrown leaves it.
#include "platform/linux/videoio/VideoCaptureModule.hpp"

#include <memory>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace {

// The frame buffer lives as long as the capture, so that frames of the same size can reuse its
// memory.
struct Capture {
    cv::VideoCapture device;
    cv::Mat bgr;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int tarvo_videoio_version(void) {
    return TARVO_VIDEOIO_VERSION;
}

// The unique_ptr frees the capture if opening fails or throws. On success the caller owns the
// handle and must give it to tarvo_videoio_close. Width and height are only requests, and the size
// that counts is the one reported with each frame.
__attribute__((visibility("default"))) void* tarvo_videoio_open(int index, int width, int height) {
    try {
        auto capture = std::make_unique<Capture>();
        if (!capture->device.open(index, cv::CAP_V4L2)) return nullptr;
        capture->device.set(cv::CAP_PROP_FRAME_WIDTH, width);
        capture->device.set(cv::CAP_PROP_FRAME_HEIGHT, height);
        return capture.release();
    } catch (...) {
        return nullptr;
    }
}

__attribute__((visibility("default"))) int tarvo_videoio_read(void* handle,
                                                              tarvo_videoio_allocate_fn allocate,
                                                              void* context) {
    try {
        auto* capture = static_cast<Capture*>(handle);
        cv::Mat& bgr = capture->bgr;
        if (!capture->device.read(bgr) || bgr.empty()) return 0;
        unsigned char* pixels = allocate(context, bgr.cols, bgr.rows);
        if (!pixels) return -1;
        // This Mat wraps the caller's buffer without owning it. Its size and type already match
        // the conversion's result, so cvtColor writes straight into it. A 640 x 480 frame fills
        // 1228800 bytes, with no padding between rows.
        cv::Mat rgba(bgr.rows, bgr.cols, CV_8UC4, pixels);
        cv::cvtColor(bgr, rgba, bgr.channels() == 1 ? cv::COLOR_GRAY2RGBA : cv::COLOR_BGR2RGBA);
        return 1;
    } catch (...) {
        return -1;
    }
}

__attribute__((visibility("default"))) void tarvo_videoio_close(void* handle) {
    try {
        delete static_cast<Capture*>(handle);
    } catch (...) {
    }
}

}  // extern "C"
