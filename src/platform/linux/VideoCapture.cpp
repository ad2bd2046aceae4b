#include "platform/linux/VideoCapture.hpp"

#include <stdexcept>

namespace tarvo::platform::linux_impl {
namespace {

// The module's frame buffer: the frame's own pixels, sized for what the device gave. Called
// from the module, so nothing may be thrown through it.
unsigned char* allocateFrame(void* context, int width, int height) noexcept {
    try {
        if (width <= 0 || height <= 0) return nullptr;
        auto& frame = *static_cast<ui::Image*>(context);
        frame.pixelWidth = width;
        frame.pixelHeight = height;
        frame.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        return frame.rgba.data();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<VideoCapture> VideoCapture::open(int index, int width, int height) {
    const VideoCaptureModule* module = videoCaptureModule();
    if (!module) return nullptr;
    void* capture = module->open(index, width, height);
    if (!capture) return nullptr;
    return std::unique_ptr<VideoCapture>(new VideoCapture(*module, capture));
}

VideoCapture::~VideoCapture() { module_.close(capture_); }

CameraFrame VideoCapture::read() {
    auto frame = std::make_shared<ui::Image>();
    const int read = module_.read(capture_, &allocateFrame, frame.get());
    if (read < 0) throw std::runtime_error("the video capture failed");
    if (read == 0) return nullptr;
    return frame;
}

}  // namespace tarvo::platform::linux_impl
