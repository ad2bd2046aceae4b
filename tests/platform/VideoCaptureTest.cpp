// The camera's video capture, loaded as a module on first use. What loads it is process-wide
// (once, for the process's life), so those cases run in a fresh process of their own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.hpp"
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

const std::filesystem::path kBuiltModule =
    std::filesystem::path(TARVO_VIDEOIO_MODULE_DIR) / kVideoCaptureModuleName;

class VideoCaptureInFreshProcess : public ::testing::Test {
  protected:
    // A fresh run of this program for the case alone (not a fork of this one, whose module
    // may already be loaded).
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VideoCaptureInFreshProcess, VideoioIsLoadedWhenTheFirstCameraNeedsItAndNotBefore) {
    EXPECT_EXIT(
        {
            ::setenv("SDKTARVO_MODULE_DIR", TARVO_VIDEOIO_MODULE_DIR, 1);
            const bool before = mapped("libopencv_videoio") || mapped(kVideoCaptureModuleName);
            const bool loads = videoCaptureModule() != nullptr;
            const bool after = mapped("libopencv_videoio") && mapped(kVideoCaptureModuleName);
            std::exit(!before && loads && after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(VideoCaptureInFreshProcess, AMissingModuleIsOneLineAndNoCamera) {
    EXPECT_EXIT(
        {
            const auto empty = std::filesystem::temp_directory_path() /
                               ("tarvo-no-module-" + std::to_string(::getpid()));
            std::filesystem::create_directories(empty);
            ::setenv("SDKTARVO_MODULE_DIR", empty.c_str(), 1);
            std::vector<std::string> lines;
            setLogSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); },
                       LogThreshold::info);
            const bool refused = !VideoCapture::open(0, 1280, 720) &&
                                 !VideoCapture::open(0, 1280, 720) && !videoCaptureModule();
            std::filesystem::remove_all(empty);
            const bool oneLine =
                lines.size() == 1 &&
                lines[0].starts_with("Camera: no video capture, the module cannot be loaded: ") &&
                lines[0].find((empty / kVideoCaptureModuleName).string()) != std::string::npos;
            std::exit(refused && oneLine && !mapped("libopencv_videoio") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(VideoCapture, OnlyThisLibrarysModuleIsTaken) {
    std::string why;
    EXPECT_FALSE(loadVideoCaptureModule("/nonexistent/" + std::string(kVideoCaptureModuleName), why));
    EXPECT_NE(why.find("/nonexistent/"), std::string::npos) << why;
    // A library that loads but offers no video capture.
    why.clear();
    EXPECT_FALSE(loadVideoCaptureModule("libm.so.6", why));
    EXPECT_EQ(why, "libm.so.6 is not this library's video capture module");
    why.clear();
    EXPECT_TRUE(loadVideoCaptureModule(kBuiltModule, why)) << why;
}

TEST(VideoCapture, ADeviceThatIsNotThereDoesNotOpen) {
    std::string why;
    const auto module = loadVideoCaptureModule(kBuiltModule, why);
    ASSERT_TRUE(module) << why;
    // The highest V4L2 index there can be, and one past it: neither is a camera here.
    EXPECT_EQ(module->open(63, 1280, 720), nullptr);
    EXPECT_EQ(module->open(-1, 1280, 720), nullptr);
}

TEST(VideoCapture, TheModuleIsLookedForBesideTheCodeUnlessTheEnvironmentSaysWhere) {
    ::unsetenv("SDKTARVO_MODULE_DIR");
    // Here the code is linked into the test program itself.
    EXPECT_EQ(std::filesystem::canonical(videoCaptureModuleDirectory()),
              std::filesystem::canonical("/proc/self/exe").parent_path());
    ::setenv("SDKTARVO_MODULE_DIR", "/opt/modules", 1);
    EXPECT_EQ(videoCaptureModuleDirectory(), "/opt/modules");
    ::unsetenv("SDKTARVO_MODULE_DIR");
}

}  // namespace
}  // namespace tarvo::platform::linux_impl
