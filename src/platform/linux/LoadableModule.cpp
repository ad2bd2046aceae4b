#include "platform/linux/LoadableModule.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "foundation/MadeFailure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform::linux_impl {
namespace {

// A module loaded once for the process, or why it could not be.
template <class Module>
struct Loaded {
    std::optional<Module> module;
    std::optional<foundation::Failure> failure;

    const Module* get() const { return module ? &*module : nullptr; }
};

// The module named `fileName` from moduleDirectory(), loaded by `load(path, why)`; when it
// cannot be, the failure and its one line: "<what>: the module cannot be loaded: <why>".
template <class Module, class Load>
Loaded<Module> loadBesideLibrary(const char* fileName, const char* what, Load load) {
    std::string why = "its directory is not known (SDKTARVO_MODULE_DIR names it)";
    const auto directory = moduleDirectory();
    Loaded<Module> loaded;
    if (!directory.empty()) loaded.module = load(directory / fileName, why);
    if (!loaded.module) {
        // The reason names the library's own module file beside it, and the loader's words.
        loaded.failure = foundation::madeFailure(
            "ModuleNotLoaded", "{}: the module cannot be loaded: {}", shown(what), shown(why));
        printError("{}", messageOf(*loaded.failure));
    }
    return loaded;
}

// `functions` when the module has every one of them.
template <class Module, class... Functions>
std::optional<Module> whole(const std::filesystem::path& path, std::string& why,
                            Functions... functions) {
    if ((functions && ...)) return Module{functions...};
    why = path.string() + " lacks a function of its interface";
    return std::nullopt;
}

}  // namespace

std::filesystem::path moduleDirectory() {
    if (const char* dir = std::getenv("SDKTARVO_MODULE_DIR"); dir && *dir) return dir;
    static const char anchor = 0;
    Dl_info info{};
    // A name without a directory would have dlopen() search the library path for the module.
    if (::dladdr(&anchor, &info) && info.dli_fname && std::strchr(info.dli_fname, '/'))
        return std::filesystem::path(info.dli_fname).parent_path();
    return {};
}

std::optional<LoadableModule> LoadableModule::load(const std::filesystem::path& path,
                                                   const char* versionFunction, int version,
                                                   std::string& why) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        why = error ? error : path.string() + " cannot be loaded";
        return std::nullopt;
    }
    const auto answer = reinterpret_cast<int (*)()>(::dlsym(handle, versionFunction));
    if (!answer || answer() != version) {
        // Another program's library, or a module of another version of this one.
        ::dlclose(handle);
        why = path.string() + " is not this library's module of this version";
        return std::nullopt;
    }
    return LoadableModule(handle);
}

void* LoadableModule::symbol(const char* name) const { return ::dlsym(handle_, name); }

std::optional<VideoCaptureModule> loadVideoCaptureModule(const std::filesystem::path& path,
                                                         std::string& why) {
    const auto module =
        LoadableModule::load(path, "tarvo_videoio_version", TARVO_VIDEOIO_VERSION, why);
    if (!module) return std::nullopt;
    return whole<VideoCaptureModule>(path, why,
                                     module->function<tarvo_videoio_open_fn>("tarvo_videoio_open"),
                                     module->function<tarvo_videoio_read_fn>("tarvo_videoio_read"),
                                     module->function<tarvo_videoio_close_fn>("tarvo_videoio_close"));
}

namespace {
const Loaded<VideoCaptureModule>& videoCapture() {
    static const auto loaded = loadBesideLibrary<VideoCaptureModule>(
        kVideoCaptureModuleName, "Camera: no video capture", &loadVideoCaptureModule);
    return loaded;
}
}  // namespace

const VideoCaptureModule* videoCaptureModule() {
    return videoCapture().get();
}

std::optional<foundation::Failure> videoCaptureModuleFailure() {
    return videoCapture().failure;
}

std::optional<ImagingModule> loadImagingModule(const std::filesystem::path& path,
                                               std::string& why) {
    const auto module =
        LoadableModule::load(path, "tarvo_imaging_version", TARVO_IMAGING_VERSION, why);
    if (!module) return std::nullopt;
    return whole<ImagingModule>(
        path, why,
        module->function<tarvo_imaging_find_quadrilaterals_fn>("tarvo_imaging_find_quadrilaterals"),
        module->function<tarvo_imaging_scale_fn>("tarvo_imaging_scale"));
}

namespace {
const Loaded<ImagingModule>& imaging() {
    static const auto loaded = loadBesideLibrary<ImagingModule>(
        kImagingModuleName, "Images: no card detection or picture scaling", &loadImagingModule);
    return loaded;
}
}  // namespace

const ImagingModule* imagingModule() {
    return imaging().get();
}

std::optional<foundation::Failure> imagingModuleFailure() {
    return imaging().failure;
}

}  // namespace tarvo::platform::linux_impl
