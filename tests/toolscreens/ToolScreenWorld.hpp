#pragma once

// A tool screen opened as the minimal frame opens it: a host screen in a navigation controller
// in a window, the screen made from an empty coder, handed the host and a fresh emitter, and
// presented animated; the host's logo among the assets and the log captured.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/rx/Single.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenFixture.hpp"
#include "toolscreens/ToolScreen.hpp"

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

// A codec that makes no picture of any bytes: icons stay undecoded, nothing is drawn or encoded.
struct NoImagesCodec final : platform::ImageCodec {
    std::string encodeJpeg(const ui::Image&, double) const override { return {}; }
    std::string encodePng(const ui::Image&) const override { return {}; }
    ui::Image draw(const ui::Image&, ui::Size, double) const override { return {}; }

  protected:
    std::optional<ui::Image> decodeWithin(std::string_view,
                                          const platform::ImageHeader&) const override {
        return std::nullopt;
    }
};

template <class Screen>
struct ToolScreenWorld {
    explicit ToolScreenWorld(const ui::ScreenMetrics& metrics)
        : env(ui::testing::environmentFor(metrics)) {
        env->cameraAuthorization = authorization;
        auto assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
        assets->add("LogoHeaderTarvoPay", logoImage());
        env->assets = assets;
    }

    std::shared_ptr<Screen> open(
        ui::ModalPresentationStyle style = ui::ModalPresentationStyle::FullScreen) {
        if (!window) {
            window = std::make_unique<ui::Window>(env);
            host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
            navigation = ui::NavigationController::make(host, env);
            window->setRootViewController(navigation);
        }
        auto pending = foundation::rx::Single<bus::ResponseMessage>::pending();
        answer = pending.first;
        auto made = std::make_shared<Screen>(*ui::Coder::empty(), env);
        made->setParentController(host);
        made->setEmitter(pending.second);
        made->modalPresentationStyle = style;
        made->view()->name = "root";
        host->navigationController()->present(made, true);
        window->layoutIfNeeded();
        screen = made;
        return made;
    }

    bool shown() const { return navigation && navigation->presentedViewController() == screen; }

    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::HeadlessCameraAuthorization> authorization =
        std::make_shared<platform::headless::HeadlessCameraAuthorization>();
    std::shared_ptr<ui::ScreenEnvironment> env;
    std::unique_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<Screen> screen;
    foundation::rx::Single<bus::ResponseMessage> answer =
        foundation::rx::Single<bus::ResponseMessage>::error(foundation::Failure("not opened"));
};

}  // namespace tarvo::toolscreens::testing
