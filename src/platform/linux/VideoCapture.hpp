#pragma once

// The library's side of the video-capture module (libsdktarvo-videoio.so, the interface in
// videoio/VideoCaptureModule.hpp): OpenCV's videoio and its tree are loaded the first time a
// camera opens, never by a host that opens none.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Camera.hpp"
#include "platform/linux/videoio/VideoCaptureModule.hpp"

namespace tarvo::platform::linux_impl {

// The module's file name.
inline constexpr const char* kVideoCaptureModuleName = "libsdktarvo-videoio.so";

// What a loaded module offers.
struct VideoCaptureModule {
    tarvo_videoio_open_fn open = nullptr;
    tarvo_videoio_read_fn read = nullptr;
    tarvo_videoio_close_fn close = nullptr;
};

// Loads the module at `path`, kept loaded for the process: its functions, or none with the reason in
// `why` (the file missing or not loadable, or not this library's module of this version).
std::optional<VideoCaptureModule> loadVideoCaptureModule(const std::filesystem::path& path,
                                                         std::string& why);

// Where the module is looked for: $SDKTARVO_MODULE_DIR when set, else the directory of the
// object holding this code (the installed libsdktarvo.so, or the build tree's); empty when
// neither is known.
std::filesystem::path videoCaptureModuleDirectory();

// The process's module, loaded on the first call and kept; none when it cannot be loaded, which
// is logged once, on one line.
const VideoCaptureModule* videoCaptureModule();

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
