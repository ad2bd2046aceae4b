#pragma once

// The library's side of the video-capture module (libsdktarvo-videoio.so, the interface in
// videoio/VideoCaptureModule.hpp): OpenCV's videoio and its tree are loaded the first time a
// camera opens, never by a host that opens none.

#include <memory>

#include "platform/Camera.hpp"
#include "platform/linux/LoadableModule.hpp"

namespace tarvo::platform::linux_impl {

// One V4L2 device opened through the module; closed when destroyed.
class VideoCapture {
  public:
    // Device `index` asking for `width` x `height`; none when it cannot be opened or the module
    // cannot be loaded.
    static std::unique_ptr<VideoCapture> open(int index, int width, int height);
    ~VideoCapture();
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // Waits for the next frame: RGBA, or none when the device gave none. Throws
    // std::runtime_error when the capture failed.
    CameraFrame read();

  private:
    VideoCapture(const VideoCaptureModule& module, void* capture)
        : module_(module), capture_(capture) {}
    const VideoCaptureModule& module_;
    void* const capture_;
};

}  // namespace tarvo::platform::linux_impl
