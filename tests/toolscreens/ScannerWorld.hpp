#pragma once

// The code scanner opened as the minimal frame opens it: a host screen in a navigation
// controller, a headless camera whose frames the test delivers, the platform's code decoder.
#include <memory>
#include <string>
#include <utility>

#include "foundation/rx/Single.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenFixture.hpp"
#include "toolscreens/QRScannerController.hpp"

namespace tarvo::toolscreens::testing {

namespace ui = platform::ui;

// The host's logo: a light band with a darker square, 120 x 30 points.
inline ui::Image logoImage() {
    ui::Image logo = ui::Image::filled(240, 60, 230, 230, 230, 255, 2.0);
    for (int y = 10; y < 50; ++y) {
        for (int x = 10; x < 50; ++x) {
            auto* p = &logo.rgba[(static_cast<std::size_t>(y) * 240 + x) * 4];
            p[0] = 40, p[1] = 170, p[2] = 90;
        }
    }
    return logo;
}

struct ScannerWorld {
    explicit ScannerWorld(const ui::ScreenMetrics& metrics = ui::testing::phoneWithNotch())
        : env(ui::testing::environmentFor(metrics)) {
        env->mainQueue = queue;
        env->videoCamera = camera;
        env->cameraAuthorization = authorization;
        auto assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
        assets->add("LogoHeaderTarvoPay", logoImage());
        env->assets = assets;
    }

    // Creates the scanner from an empty coder, hands it the host and a fresh emitter and
    // presents it over the current context, animated.
    std::shared_ptr<QRScannerController> open() {
        if (!window) {
            window = std::make_unique<ui::Window>(env);
            host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
            navigation = ui::NavigationController::make(host, env);
            window->setRootViewController(navigation);
        }
        auto pending = foundation::rx::Single<bus::ResponseMessage>::pending();
        answer = pending.first;
        auto made = std::make_shared<QRScannerController>(*ui::Coder::empty(), env);
        made->setParentController(host);
        made->setEmitter(pending.second);
        made->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
        made->view()->name = "root";
        host->navigationController()->present(made, true);
        window->layoutIfNeeded();
        scanner = made;
        return made;
    }

    bool shown() const { return navigation && navigation->presentedViewController() == scanner; }

    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<platform::headless::HeadlessCamera> camera =
        std::make_shared<platform::headless::HeadlessCamera>(queue);
    std::shared_ptr<platform::headless::HeadlessCameraAuthorization> authorization =
        std::make_shared<platform::headless::HeadlessCameraAuthorization>();
    std::shared_ptr<ui::ScreenEnvironment> env;
    std::unique_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<QRScannerController> scanner;
    foundation::rx::Single<bus::ResponseMessage> answer =
        foundation::rx::Single<bus::ResponseMessage>::error(foundation::Failure("not opened"));
};

}  // namespace tarvo::toolscreens::testing
