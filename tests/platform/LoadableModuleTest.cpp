// The modules the library opens on first use: the camera's video capture and the imaging
// module. What loads them is process-wide (once, for the process's life), so those cases run in
// a fresh process of their own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ImageCodec.hpp"
#include "platform/ImageProcessing.hpp"
#include "platform/LogLine.hpp"
#include "platform/linux/LoadableModule.hpp"
#include "platform/linux/VideoCapture.hpp"

namespace tarvo::platform::linux_impl {
namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

std::filesystem::path built(const char* fileName) {
    return std::filesystem::path(TARVO_MODULE_DIR) / fileName;
}

ui::Image grey(int width, int height) {
    return ui::Image{width, height, 1.0,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 128)};
}

class ModulesInFreshProcess : public ::testing::Test {
  protected:
    // A fresh run of this program for the case alone (not a fork of this one, whose modules
    // may already be loaded).
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ModulesInFreshProcess, EachModuleAndItsLibrariesLoadWhenFirstNeededAndNotBefore) {
    EXPECT_EXIT(
        {
            ::setenv("SDKTARVO_MODULE_DIR", TARVO_MODULE_DIR, 1);
            bool held = !mapped("libopencv") && !mapped("libsdktarvo-");
            // Work that needs no module loads none.
            makePlatformImageProcessing()->colorControls(grey(8, 8), {0.1, 1.2, 0.5});
            held = held && !mapped("libopencv") && !mapped("libsdktarvo-");
            // Scaling loads the imaging module alone.
            held = held && !makePlatformImageCodec()->draw(grey(8, 8), {4, 4}, 1.0).empty();
            held = held && mapped(kImagingModuleName) && mapped("libopencv_imgproc") &&
                   !mapped("libopencv_videoio") && !mapped(kVideoCaptureModuleName);
            // The first camera loads the video capture.
            held = held && videoCaptureModule() && mapped(kVideoCaptureModuleName) &&
                   mapped("libopencv_videoio");
            held = held && !videoCaptureModuleFailure() && !imagingModuleFailure();
            std::exit(held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ModulesInFreshProcess, AMissingModuleIsOneLineAndItsWorkFails) {
    EXPECT_EXIT(
        {
            const auto empty = std::filesystem::temp_directory_path() /
                               ("tarvo-no-module-" + std::to_string(::getpid()));
            std::filesystem::create_directories(empty);
            ::setenv("SDKTARVO_MODULE_DIR", empty.c_str(), 1);
            std::vector<std::string> lines;
            setLogSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); },
                       LogThreshold::info);
            const auto processing = makePlatformImageProcessing();
            const auto codec = makePlatformImageCodec();
            bool held = !VideoCapture::open(0, 1280, 720) && !VideoCapture::open(0, 1280, 720);
            for (int i = 0; i < 2; ++i) {
                held = held && processing->detectRectangles(grey(64, 48), 1.58, 4).empty() &&
                       codec->draw(grey(8, 8), {4, 4}, 1.0).empty();
            }
            std::filesystem::remove_all(empty);
            const auto says = [&](const std::string& line, const std::string& what,
                                  const char* fileName) {
                return line.starts_with(what + ": the module cannot be loaded: ") &&
                       line.find((empty / fileName).string()) != std::string::npos;
            };
            held = held && lines.size() == 2 &&
                   says(lines[0], "Camera: no video capture", kVideoCaptureModuleName) &&
                   says(lines[1], "Images: no card detection or picture scaling",
                        kImagingModuleName) &&
                   !mapped("libopencv");
            // The work that needs a module can tell why it cannot be done: that line.
            const auto isLine = [](const std::optional<foundation::Failure>& failure,
                                   const std::string& line) {
                return failure && failure->typeName() == "ModuleNotLoaded" &&
                       failure->message() == line;
            };
            held = held && lines.size() == 2 && isLine(videoCaptureModuleFailure(), lines[0]) &&
                   isLine(processing->cannotDetect(), lines[1]) &&
                   isLine(codec->cannotDraw(), lines[1]);
            std::exit(held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LoadableModule, OnlyThisLibrarysModulesOfThisVersionAreTaken) {
    std::string why;
    EXPECT_FALSE(LoadableModule::load("/nonexistent/libsdktarvo-videoio.so",
                                      "tarvo_videoio_version", TARVO_VIDEOIO_VERSION, why));
    EXPECT_NE(why.find("/nonexistent/libsdktarvo-videoio.so"), std::string::npos) << why;
    // A library that loads but is none of ours.
    EXPECT_FALSE(LoadableModule::load("libm.so.6", "tarvo_videoio_version", 1, why));
    EXPECT_EQ(why, "libm.so.6 is not this library's module of this version");
    // Ours, of another version.
    const auto imaging = built(kImagingModuleName);
    EXPECT_FALSE(LoadableModule::load(imaging, "tarvo_imaging_version", TARVO_IMAGING_VERSION + 1,
                                      why));
    EXPECT_EQ(why, imaging.string() + " is not this library's module of this version");
    // Each module is taken for its own interface alone.
    EXPECT_FALSE(loadVideoCaptureModule(imaging, why));
    EXPECT_FALSE(loadImagingModule(built(kVideoCaptureModuleName), why));
    EXPECT_TRUE(loadImagingModule(imaging, why)) << why;
    EXPECT_TRUE(loadVideoCaptureModule(built(kVideoCaptureModuleName), why)) << why;
}

TEST(LoadableModule, ADeviceThatIsNotThereDoesNotOpen) {
    std::string why;
    const auto module = loadVideoCaptureModule(built(kVideoCaptureModuleName), why);
    ASSERT_TRUE(module) << why;
    // The highest V4L2 node looked at, and an index that names none.
    EXPECT_EQ(module->open(63, 1280, 720), nullptr);
    EXPECT_EQ(module->open(-1, 1280, 720), nullptr);
}

TEST(LoadableModule, ModulesAreLookedForBesideTheCodeUnlessTheEnvironmentSaysWhere) {
    const std::string given = std::getenv("SDKTARVO_MODULE_DIR");
    ::unsetenv("SDKTARVO_MODULE_DIR");
    // Here the library's code is linked into the test program itself.
    EXPECT_EQ(std::filesystem::canonical(moduleDirectory()),
              std::filesystem::canonical("/proc/self/exe").parent_path());
    ::setenv("SDKTARVO_MODULE_DIR", "/opt/modules", 1);
    EXPECT_EQ(moduleDirectory(), "/opt/modules");
    ::setenv("SDKTARVO_MODULE_DIR", given.c_str(), 1);
}

}  // namespace
}  // namespace tarvo::platform::linux_impl
