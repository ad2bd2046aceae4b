// The image picker and network path ports: the headless network tests push paths on, the
// Linux picker (camera still, GTK 4's file chooser under Xvfb) and NetworkManager's monitor,
// skipped where the machine has no NetworkManager.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/DeviceSettings.hpp"
#include "platform/PlatformImagePicker.hpp"
#include "platform/PathMonitor.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/ThreadNotingCodec.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/HeadlessPathMonitor.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/linux/GLibMainQueue.hpp"

#include "HeadlessWebKit.hpp"

namespace tarvo::platform {
namespace {

using namespace std::chrono_literals;
using headless::HeadlessNetwork;
using headless::ManualMainQueue;

const NetworkPath kWifi{true, false, false, "satisfied (Casa: wifi)"};
const NetworkPath kWired{false, false, true, "satisfied (Oficina: wired)"};

TEST(HeadlessPathMonitor, UpdatesComeThroughTheMainQueueAndStopAtCancel) {
    headless::ScopedLogCapture log;
    auto queue = std::make_shared<ManualMainQueue>();
    auto network = std::make_shared<HeadlessNetwork>(queue);
    network->push(kWifi);
    std::vector<NetworkPath> heard;
    auto monitor = network->makeMonitor();
    monitor->start([&](const NetworkPath& p) { heard.push_back(p); });
    monitor->start([&](const NetworkPath&) { ADD_FAILURE() << "a second start counts"; });
    EXPECT_TRUE(heard.empty());  // never inside start
    queue->runUntilIdle();
    EXPECT_EQ(heard, std::vector<NetworkPath>{kWifi});
    network->push(kWired);
    queue->runUntilIdle();
    EXPECT_EQ(heard, (std::vector<NetworkPath>{kWifi, kWired}));
    EXPECT_EQ(network->watching(), 1);

    // An update queued before the cancel does not arrive after it.
    network->push(kWifi);
    monitor->cancel();
    queue->runUntilIdle();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(network->watching(), 0);

    // Destroying a monitor cancels it; a handler that throws is logged.
    auto other = network->makeMonitor();
    other->start([](const NetworkPath&) { throw std::runtime_error("handler broke"); });
    queue->runUntilIdle();
    EXPECT_TRUE(log->contains("PathMonitor: std::runtime_error: " + headless::hidden("handler broke")));
    network->push(kWired);
    other.reset();
    EXPECT_NO_THROW(queue->runUntilIdle());
    EXPECT_EQ(network->watching(), 0);
}

// The picker decodes what it is handed off the main thread: the decode is noted on another
// thread, and the pick ends only once it has.
void expectDecodedOffTheMainThread(const tarvo::testing::ThreadNotingCodec& codec,
                                   std::uint32_t width) {
    const auto threads = codec.threadsDecoding(width);
    ASSERT_EQ(threads.size(), 1u) << width;
    EXPECT_NE(threads[0], std::this_thread::get_id()) << width;
}

TEST(LinuxImagePicker, TheCameraGivesOneStillAndStopsAgain) {
    auto queue = std::make_shared<ManualMainQueue>();
    auto camera = std::make_shared<headless::HeadlessCamera>(queue);
    auto codec = std::make_shared<tarvo::testing::ThreadNotingCodec>();
    auto picker = makePlatformImagePicker(queue, camera, codec);
    std::vector<std::optional<ui::Image>> picked;
    const auto keep = [&](ImagePickResult result) { picked.push_back(result.picture); };
    picker->pick({ImagePickerSourceType::camera, true}, keep);
    EXPECT_TRUE(camera->isRunning());
    camera->deliver(ui::Image::filled(64, 48, 200, 30, 30));
    queue->runUntil([&] { return !picked.empty(); }, 30s);
    ASSERT_EQ(picked.size(), 1u);
    ASSERT_TRUE(picked[0].has_value());
    EXPECT_EQ(picked[0]->pixelWidth, 64);
    EXPECT_EQ(picked[0]->pixelHeight, 48);
    EXPECT_FALSE(camera->isRunning());
    expectDecodedOffTheMainThread(*codec, 64);

    // No camera, or one that does not open: the pick ends as cancelled, later.
    headless::ScopedLogCapture log;
    camera->setOpens(false);
    picker->pick({ImagePickerSourceType::camera, false}, keep);
    auto none = makePlatformImagePicker(queue, nullptr, codec);
    none->pick({ImagePickerSourceType::camera, false}, keep);
    EXPECT_EQ(picked.size(), 1u);
    queue->runUntilIdle();
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_FALSE(picked[1].has_value());
    EXPECT_FALSE(picked[2].has_value());
    EXPECT_TRUE(log->contains("ImagePicker: this system has no camera"));
}

TEST(LinuxImagePicker, ACameraThatGivesNoFrameEndsThePickWithItsFailure) {
    auto queue = std::make_shared<ManualMainQueue>();
    auto timers = std::make_shared<headless::ManualTimerScheduler>();
    auto camera = std::make_shared<headless::HeadlessCamera>(queue, timers);
    auto picker = makePlatformImagePicker(queue, camera, makePlatformImageCodec());
    std::vector<ImagePickResult> results;
    const auto keep = [&](ImagePickResult result) { results.push_back(std::move(result)); };

    picker->pick({ImagePickerSourceType::camera, false}, keep);
    timers->advance(deviceSettings().cameraFrameTimeout);
    EXPECT_FALSE(camera->isRunning());
    queue->runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].picture);
    ASSERT_TRUE(results[0].failure);
    EXPECT_EQ(results[0].failure->typeName(), "CameraFailure");

    // The person gives up waiting: the pick ends at once and the camera it started stops.
    picker->pick({ImagePickerSourceType::camera, false}, keep);
    EXPECT_TRUE(camera->isRunning());
    EXPECT_TRUE(picker->cancel());
    EXPECT_FALSE(camera->isRunning());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].picture || results[1].failure);
    EXPECT_FALSE(picker->cancel());
    queue->runUntilIdle();
    EXPECT_EQ(results.size(), 2u);
}

bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }
// GTK's settings under Xvfb (no accessibility bus, no GL), made before main while the process
// has one thread.
const bool kDisplayEnvironmentPreparedBeforeMain =
    (tarvo::headless::prepareWebKitEnvironment(), true);

// The file chooser the picker shows, once GTK has made it.
GtkWidget* openChooser() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        if (GTK_IS_FILE_CHOOSER(window) && gtk_widget_get_visible(window)) return window;
    }
    return nullptr;
}

TEST(LinuxImagePicker, TheLibraryIsGtksFileChooserForImages) {
    if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a";
    ::setenv("GTK_USE_PORTAL", "0", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 0);  // no session bus for dconf
    ASSERT_TRUE(gtk_init_check());
    auto queue = std::make_shared<linux_impl::GLibMainQueue>();
    auto codec = std::make_shared<tarvo::testing::ThreadNotingCodec>();
    tarvo::testing::TempDirectory dir;
    const auto file = dir.path() / "photo.png";
    std::ofstream(file, std::ios::binary) << codec->encodePng(ui::Image::filled(30, 40, 1, 2, 3));

    auto picker = makePlatformImagePicker(queue, nullptr, codec);
    std::vector<std::optional<ui::Image>> picked;
    const auto keep = [&](ImagePickResult result) { picked.push_back(result.picture); };
    picker->pick({ImagePickerSourceType::photoLibrary, true}, keep);
    GtkWidget* chooser = nullptr;
    ASSERT_TRUE(queue->runUntil([&] { return (chooser = openChooser()) != nullptr; }, 30s));
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(gtk_file_filter_get_name(filter), "Imágenes");
    GFile* chosen = g_file_new_for_path(file.c_str());
    ASSERT_TRUE(gtk_file_chooser_set_file(GTK_FILE_CHOOSER(chooser), chosen, nullptr));
    g_object_unref(chosen);
    // The chooser selects the file once it has read its folder; only then does it accept.
    ASSERT_TRUE(queue->runUntil(
        [&] {
            GFile* selected = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(chooser));
            if (selected) g_object_unref(selected);
            return selected != nullptr;
        },
        30s));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    ASSERT_TRUE(queue->runUntil([&] { return !picked.empty(); }, 30s));
    ASSERT_TRUE(picked[0].has_value());
    EXPECT_EQ(picked[0]->pixelWidth, 30);
    EXPECT_EQ(picked[0]->pixelHeight, 40);
    expectDecodedOffTheMainThread(*codec, 30);

    // A second pick while one is open ends the first as cancelled; a cancel ends the second.
    picker->pick({ImagePickerSourceType::photoLibrary, true}, keep);
    picker->pick({ImagePickerSourceType::photoLibrary, true}, keep);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_FALSE(picked[1].has_value());
    ASSERT_TRUE(queue->runUntil([&] { return (chooser = openChooser()) != nullptr; }, 30s));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(queue->runUntil([&] { return picked.size() == 3; }, 30s));
    EXPECT_FALSE(picked[2].has_value());
    picker.reset();
    queue->runUntil([] { return false; }, 50ms);
}

TEST(NetworkManagerPathMonitor, ReportsThePrimaryConnectionOrSaysNetworkManagerIsAbsent) {
    headless::ScopedLogCapture log;
    auto queue = std::make_shared<linux_impl::GLibMainQueue>();
    std::vector<NetworkPath> heard;
    auto monitor = makePlatformPathMonitor(queue);
    monitor->start([&](const NetworkPath& p) { heard.push_back(p); });
    const bool settled = queue->runUntil(
        [&] { return !heard.empty() || log->contains("no network path updates"); }, 30s);
    ASSERT_TRUE(settled);
    if (heard.empty()) {
        monitor.reset();
        queue->runUntil([] { return false; }, 50ms);
        GTEST_SKIP() << "NetworkManager is not running on this machine";
    }
    EXPECT_FALSE(heard[0].description.empty());
    monitor->cancel();
    queue->runUntil([] { return false; }, 50ms);
    const auto count = heard.size();
    queue->runUntil([] { return false; }, 50ms);
    EXPECT_EQ(heard.size(), count);
}

}  // namespace
}  // namespace tarvo::platform
