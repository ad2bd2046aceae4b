#include "platform/linux/VideoCapture.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/Log.hpp"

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

std::optional<VideoCaptureModule> loadVideoCaptureModule(const std::filesystem::path& path,
                                                         std::string& why) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        why = error ? error : path.string() + " cannot be loaded";
        return std::nullopt;
    }
    const auto symbol = [handle](const char* name) { return ::dlsym(handle, name); };
    const auto version = reinterpret_cast<tarvo_videoio_version_fn>(symbol("tarvo_videoio_version"));
    VideoCaptureModule module{
        reinterpret_cast<tarvo_videoio_open_fn>(symbol("tarvo_videoio_open")),
        reinterpret_cast<tarvo_videoio_read_fn>(symbol("tarvo_videoio_read")),
        reinterpret_cast<tarvo_videoio_close_fn>(symbol("tarvo_videoio_close"))};
    if (!version || version() != TARVO_VIDEOIO_VERSION || !module.open || !module.read ||
        !module.close) {
        // Another program's library, or a module of another version of this one.
        ::dlclose(handle);
        why = path.string() + " is not this library's video capture module";
        return std::nullopt;
    }
    return module;
}

std::filesystem::path videoCaptureModuleDirectory() {
    if (const char* dir = std::getenv("SDKTARVO_MODULE_DIR"); dir && *dir) return dir;
    static const char anchor = 0;
    Dl_info info{};
    // A name without a directory would have dlopen() search the library path for the module.
    if (::dladdr(&anchor, &info) && info.dli_fname && std::strchr(info.dli_fname, '/'))
        return std::filesystem::path(info.dli_fname).parent_path();
    return {};
}

const VideoCaptureModule* videoCaptureModule() {
    static const std::optional<VideoCaptureModule> loaded = [] {
        std::string why = "its directory is not known (SDKTARVO_MODULE_DIR names it)";
        const auto directory = videoCaptureModuleDirectory();
        std::optional<VideoCaptureModule> module;
        if (!directory.empty())
            module = loadVideoCaptureModule(directory / kVideoCaptureModuleName, why);
        if (!module) printError("Camera: no video capture, the module cannot be loaded: " + why);
        return module;
    }();
    return loaded ? &*loaded : nullptr;
}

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
