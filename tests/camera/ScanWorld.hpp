#pragma once

// The ID-card scan screen opened as the host facade opens it: built from an empty coder,
// configured with the host's controller and the user's name, pushed on the host's navigation
// controller in a window. A headless camera whose frames the test delivers, the camera
// authorisation the test sets, timers on a manual clock and the host's images.
#include <algorithm>
#include <chrono>
#include <set>
#include <memory>
#include <string>

#include "camera/IFEScanController.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/headless/ManualTimerScheduler.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenFixture.hpp"

namespace tarvo::camera::testing {

namespace ui = platform::ui;

// The two design phones of the scan screen: 360 x 640 with a status bar, 414 x 896 with a
// notch and a home indicator.
inline ui::ScreenMetrics designPhone() { return ui::testing::phone(360, 640, {20, 0, 0, 0}); }
inline ui::ScreenMetrics tallPhone() { return ui::testing::phone(414, 896, {44, 0, 34, 0}); }

// A picture of one colour with a darker square in its middle, `w` x `h` pixels.
inline ui::Image badge(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ui::Image image = ui::Image::filled(w, h, r, g, b);
    for (int y = h / 4; y < 3 * h / 4; ++y) {
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            auto* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = r / 2, p[1] = g / 2, p[2] = b / 2;
        }
    }
    return image;
}

// What the camera's sensor sees, 1280 x 720: a blue-grey desk with a light card, and a red
// mark `markAt` (sensor pixels, top-left of a 40 x 40 square).
inline ui::Image sensorFrame(ui::Point markAt = {440, 0}, std::uint8_t shade = 90) {
    constexpr int w = 1280, h = 720;
    ui::Image frame = ui::Image::filled(w, h, shade, shade + 20, shade + 40);
    const auto paint = [&](int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                auto* p = &frame.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = r, p[1] = g, p[2] = b;
            }
        }
    };
    // The card lies across the sensor's short side, as it does in front of a phone held upright.
    paint(420, 130, 860, 590, 235, 225, 205);
    paint(450, 170, 600, 300, 180, 120, 90);  // the photo on the card
    const int mx = static_cast<int>(markAt.x), my = static_cast<int>(markAt.y);
    paint(mx, my, mx + 40, my + 40, 230, 20, 20);
    return frame;
}

// A card held up to a camera, as a person sees the scene: a `w` x `h` desk with an ID-1 card
// of 560 x 353 pixels in its middle, a red mark in the card's top-left corner and its photo
// on the left.
inline ui::Image cardScene(int w, int h) {
    ui::Image scene = ui::Image::filled(w, h, 90, 110, 130);
    const auto paint = [&](int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                auto* p = &scene.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = r, p[1] = g, p[2] = b;
            }
        }
    };
    const int left = (w - 560) / 2, top = (h - 353) / 2;
    paint(left, top, left + 560, top + 353, 235, 225, 205);
    paint(left + 20, top + 20, left + 80, top + 80, 230, 20, 20);       // the mark
    paint(left + 40, top + 110, left + 200, top + 320, 180, 120, 90);   // the photo
    return scene;
}

// `upright` as a phone's landscape sensor gives it while the phone is held upright: a quarter
// turn anticlockwise, the scene's top at the frame's left edge.
inline ui::Image turnedAnticlockwise(const ui::Image& upright) {
    const int w = upright.pixelWidth, h = upright.pixelHeight;
    ui::Image frame = ui::Image::filled(h, w, 0, 0, 0);
    for (int sy = 0; sy < w; ++sy) {
        for (int sx = 0; sx < h; ++sx) {
            const auto* from = &upright.rgba[(static_cast<std::size_t>(sx) * w + (w - 1 - sy)) * 4];
            std::copy(from, from + 4, &frame.rgba[(static_cast<std::size_t>(sy) * h + sx) * 4]);
        }
    }
    return frame;
}

// The card as a phone held upright sees it, in the frame its sensor gives.
inline ui::Image cardBeforeAPhone() { return turnedAnticlockwise(cardScene(720, 1280)); }

struct ScanWorld {
    explicit ScanWorld(const ui::ScreenMetrics& metrics = designPhone(),
                       std::shared_ptr<platform::headless::ManualMainQueue> mainQueue =
                           std::make_shared<platform::headless::ManualMainQueue>())
        : queue(std::move(mainQueue)), env(ui::testing::environmentFor(metrics)) {
        camera = std::make_shared<platform::headless::HeadlessCamera>(queue, cameraTimers);
        // A phone's camera, as `sensorFrame` draws its pictures.
        camera->setFrameOrientation(platform::CameraFrameOrientation::turnedAnticlockwise);
        env->mainQueue = queue;
        env->videoCamera = camera;
        env->cameraAuthorization = authorization;
        env->timers = timers;
        env->urlOpener = opener;
        auto assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
        assets->add("splashLogo", badge(340, 68, 40, 120, 200));
        assets->add("infoAlertIcon", badge(32, 32, 255, 177, 54));
        assets->add("errorAlertIcon", badge(160, 160, 220, 60, 60));
        env->assets = assets;
    }

    // Builds, configures and pushes the screen, as the host facade does, and lets it appear.
    std::shared_ptr<IFEScanController> open(std::string tarvoId = "ana") {
        if (!window) {
            window = std::make_unique<ui::Window>(env);
            host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
            host->view()->name = "host";
            navigation = ui::NavigationController::make(host, env);
            window->setRootViewController(navigation);
            window->layoutIfNeeded();
        }
        auto made = std::make_shared<IFEScanController>(*ui::Coder::empty(), env);
        made->setupConfiguration(host, std::move(tarvoId));
        made->view()->name = "root";
        navigation->pushViewController(made, true);
        window->layoutIfNeeded();
        scanner = made;
        return made;
    }

    // A frame reaches the screen and, once the worker has converted it, the preview.
    bool deliverAndSettle(ui::Image frame) {
        camera->deliver(std::move(frame));
        queue->runOnce();  // the camera's frame task: the screen hands it to its worker
        return queue->runUntil([&] { return !scanner->isCapturing(); });
    }

    // "Tomar fotografía", then the still's way through the camera, the worker and back.
    bool takePhoto(ui::Image frame = sensorFrame()) {
        if (!scanner->cameraButton()->tap()) return false;
        camera->deliver(std::move(frame));
        return queue->runUntil([&] { return !scanner->isCapturing(); });
    }

    // The controller presented over the screen's navigation controller, if any.
    std::shared_ptr<ui::ViewController> presented() const {
        return navigation->presentedViewController();
    }

    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::ManualMainQueue> queue;
    std::shared_ptr<ui::ScreenEnvironment> env;
    std::shared_ptr<platform::headless::HeadlessCamera> camera;
    std::shared_ptr<platform::headless::HeadlessCameraAuthorization> authorization =
        std::make_shared<platform::headless::HeadlessCameraAuthorization>();
    std::shared_ptr<platform::headless::ManualTimerScheduler> timers =
        std::make_shared<platform::headless::ManualTimerScheduler>();
    // The camera's own, which bound its wait for frames (as a real camera's GLib timers do).
    std::shared_ptr<platform::headless::ManualTimerScheduler> cameraTimers =
        std::make_shared<platform::headless::ManualTimerScheduler>();
    std::shared_ptr<platform::headless::HeadlessUrlOpener> opener =
        std::make_shared<platform::headless::HeadlessUrlOpener>(
            std::set<std::string>{"http", "https", "app-settings"});
    std::unique_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<IFEScanController> scanner;
};

}  // namespace tarvo::camera::testing
