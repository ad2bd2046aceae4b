// The connectivity test screen with a real WebKitGTK web view under Xvfb: it shows a page of
// the loopback mock (the address is a setting; CI has no internet), and a path without any
// connection puts the no-internet dialog over it, drawn to a PNG with the page's own picture
// beneath.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WebKitHarness.hpp"
#include "platform/headless/HeadlessPathMonitor.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/ui/PngRenderer.hpp"
#include "platform/linux/ui/WebSnapshots.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"
#include "toolscreens/AlertViewController.hpp"
#include "toolscreens/BlackTopbarTarvo.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::WebKitGtkWebView;


// An "i" in a blue disc, 80 x 80: the host's info picture.
ui::Image infoIcon() {
    // The picture starts fully transparent, and pixels outside the disc are skipped, so the
    // corners keep alpha 0.
    ui::Image icon = ui::Image::filled(80, 80, 0, 0, 0, 0);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const int dx = x - 40, dy = y - 40;
            // Distances are squared to avoid a root. At y = 40, x = 2 gives 38 * 38, which is not
            // greater, so it is painted; x = 1 gives 39 * 39 and stays transparent.
            if (dx * dx + dy * dy > 38 * 38) continue;
            // The stem spans columns 36 to 44 and rows 29 to 63. The dot, centred on row 18,
            // covers rows 13 to 23, which leaves a gap of five rows between them.
            const bool mark = (std::abs(dx) < 5 && dy > -12 && dy < 24) ||
                              (dx * dx + (dy + 22) * (dy + 22) < 36);
            // Rows are stored one after another at four bytes a pixel, so x = 40, y = 18 starts at
            // byte (18 * 80 + 40) * 4 = 5920.
            auto* p = &icon.rgba[(static_cast<std::size_t>(y) * 80 + x) * 4];
            p[0] = mark ? 255 : 30, p[1] = mark ? 255 : 110, p[2] = mark ? 255 : 220, p[3] = 255;
        }
    }
    return icon;
}

TEST(ConnectivityScreenE2e, ShowsALoopbackPageAndTheDialogOverItOnAPathWithoutAConnection) {
    if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
    prepareWebKitEnvironment();
    auto backend = pageServer();
    auto queue = std::make_shared<GLibMainQueue>();
    auto network = std::make_shared<platform::headless::HeadlessNetwork>(queue);

    auto env = std::make_shared<ui::ScreenEnvironment>();
    env->screen.size = {375, 667};
    env->screen.safeAreaInsets = {20, 0, 0, 0};
    // Must agree with the size and inset above: 667 less the 20 at the top leaves 647.
    env->screen.applicationFrame = {{0, 20}, {375, 647}};
    env->mainQueue = queue;
    env->connectivityTestPageUrl = backend->baseUrl() + "/pages/echo.html";
    // The monitor comes from the same network object the test pushes to later, which is how that
    // push reaches the screen.
    env->makePathMonitor = [network] { return network->makeMonitor(); };
    std::shared_ptr<WebKitGtkWebView> engine;
    std::vector<std::string> loaded;
    env->makeWebView = [&] {
        engine = std::make_shared<WebKitGtkWebView>();
        // Registered before the screen receives the engine, so the page's report cannot arrive
        // ahead of its handler.
        engine->addScriptMessageHandler(
            "loaded", [&](const platform::ScriptMessage& m) { loaded.push_back(m.body.text()); });
        return engine;
    };
    auto assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
    assets->add("infoAlertIcon", infoIcon());
    env->assets = assets;
    toolscreens::registerToolScreens(*env->screens);
    env->screens->addStoryboard("Main", {{"AlertViewController", "AlertViewController"}});

    {
        auto screen = std::dynamic_pointer_cast<toolscreens::BlackTopbarTarvo>(
            env->screens->create("BlackTopbarTarvo", *ui::Coder::empty(), env));
        ASSERT_NE(screen, nullptr);
        ui::Window window(env);
        window.setRootViewController(screen);
        window.layoutIfNeeded();
        // `engine` is set only when the screen calls makeWebView, so this dereference relies on
        // the steps above having created the web view.
        WebViewWindow shown(*engine, 375, 647);
        ASSERT_TRUE(queue->runUntil([&] { return !loaded.empty(); }, kBound));
        EXPECT_EQ(loaded[0], "/pages/echo.html");

        // Pushed only after the page has reported, so the dialog comes up over a loaded page.
        network->push({false, false, false, "unsatisfied"});
        ASSERT_TRUE(queue->runUntil(
            [&] { return screen->presentedViewController() != nullptr; }, kBound));
        EXPECT_EQ(screen->presentedViewController(), screen->alertViewController());
        window.layoutIfNeeded();

        platform::linux_impl::WebSnapshots pictures(env->imageCodec);
        bool collected = false;
        // Collecting finishes through a callback, so the queue has to run before the renderer can
        // use the lookup.
        pictures.collect(window, [&] { collected = true; });
        ASSERT_TRUE(queue->runUntil([&] { return collected; }, kBound));
        const auto path =
            std::filesystem::path(TARVO_E2E_OUTPUT) / "connectivity_screen_no_internet.png";
        ASSERT_TRUE(
            platform::linux_impl::PngRenderer(2.0, pictures.lookup()).render(window, path.string()));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
    // The condition never holds, so the queue runs for the whole 50 ms, after the screen and
    // window have left their scope.
    queue->runUntil([] { return false; }, 50ms);  // let cancelled work finish
}

}  // namespace
}  // namespace tarvo::e2e
