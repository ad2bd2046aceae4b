#pragma once

// Modules the library opens on first use, so that a host that never uses what one holds never
// loads it, nor the libraries it needs (the camera's video capture; card detection's edge pass
// and picture scaling). Each lies beside the library and has a plain C interface whose version
// function the library checks.

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/Failure.hpp"
#include "platform/linux/imaging/ImagingModule.hpp"
#include "platform/linux/videoio/VideoCaptureModule.hpp"

namespace tarvo::platform::linux_impl {

// Where modules are looked for: $SDKTARVO_MODULE_DIR when set, else the directory of the object
// holding this code (the installed libsdktarvo.so, or the build tree's); empty when neither is
// known.
std::filesystem::path moduleDirectory();

// A module loaded for the process's life.
class LoadableModule {
  public:
    // The module at `path` when it loads and its function `versionFunction` answers `version`;
    // otherwise none, with the reason in `why` (the file missing or not loadable, or not this
    // library's module of this version).
    static std::optional<LoadableModule> load(const std::filesystem::path& path,
                                              const char* versionFunction, int version,
                                              std::string& why);

    // The module's function `name`, or null when it has none.
    template <class Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

  private:
    explicit LoadableModule(void* handle) : handle_(handle) {}
    void* symbol(const char* name) const;
    void* handle_;
};

// The library's modules: for each, its file name, what it offers once loaded, its loader (the
// module at `path`: its functions, or none with the reason in `why`), the process's copy,
// loaded from moduleDirectory() on the first call and kept (none when it cannot be loaded,
// which is logged once, on one line), and why there is none: a failure of type
// "ModuleNotLoaded" whose message is that line, for the work that needs the module to fail
// with. Thread-safe.

// The camera's video capture (videoio/VideoCaptureModule.hpp).
inline constexpr const char* kVideoCaptureModuleName = "libsdktarvo-videoio.so";
struct VideoCaptureModule {
    tarvo_videoio_open_fn open = nullptr;
    tarvo_videoio_read_fn read = nullptr;
    tarvo_videoio_close_fn close = nullptr;
};
std::optional<VideoCaptureModule> loadVideoCaptureModule(const std::filesystem::path& path,
                                                         std::string& why);
const VideoCaptureModule* videoCaptureModule();
std::optional<foundation::Failure> videoCaptureModuleFailure();

// Card detection's edge pass and picture scaling (imaging/ImagingModule.hpp).
inline constexpr const char* kImagingModuleName = "libsdktarvo-imaging.so";
struct ImagingModule {
    tarvo_imaging_find_quadrilaterals_fn findQuadrilaterals = nullptr;
    tarvo_imaging_scale_fn scale = nullptr;
};
std::optional<ImagingModule> loadImagingModule(const std::filesystem::path& path,
                                               std::string& why);
const ImagingModule* imagingModule();
std::optional<foundation::Failure> imagingModuleFailure();

}  // namespace tarvo::platform::linux_impl
