#pragma once

// The code scanner opened as the minimal frame opens it, over the current context: a headless
// camera whose frames the test delivers, the platform's code decoder.
#include <memory>

#include "ToolScreenWorld.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "toolscreens/QRScannerController.hpp"

namespace tarvo::toolscreens::testing {

struct ScannerWorld : ToolScreenWorld<QRScannerController> {
    explicit ScannerWorld(const ui::ScreenMetrics& metrics = ui::testing::phoneWithNotch())
        : ToolScreenWorld(metrics) {
        env->mainQueue = queue;
        env->videoCamera = camera;
    }

    std::shared_ptr<QRScannerController> open() {
        return ToolScreenWorld::open(ui::ModalPresentationStyle::OverCurrentContext);
    }

    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    // The camera's own, which bound its wait for frames.
    std::shared_ptr<platform::headless::ManualTimerScheduler> cameraTimers =
        std::make_shared<platform::headless::ManualTimerScheduler>();
    std::shared_ptr<platform::headless::HeadlessCamera> camera =
        std::make_shared<platform::headless::HeadlessCamera>(queue, cameraTimers);
    std::shared_ptr<QRScannerController>& scanner = screen;
};

}  // namespace tarvo::toolscreens::testing
