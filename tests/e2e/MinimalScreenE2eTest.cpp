// The minimal frame's screen in WebKitGTK under Xvfb, built as the host facade builds it (empty
// coder, then customInit with a start path) inside a host controller on a navigation stack. A
// loopback page asks for its start path, scans a code through the screen's native operations
// (the scanner reads a frame of the headless camera), reads the contacts and the location
// permission, receives the code typed into the screen's one-time-code field as "setOTP",
// opens directions (through a recording opener) and is closed by the chrome's close button. A
// PNG of the chrome with the page is written for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../platform/CodeFrames.hpp"
#include "../platform/ui/ScreenFixture.hpp"
#include "WebKitHarness.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/HeadlessPathMonitor.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"
#include "platform/headless/InMemoryContactStore.hpp"
#include "platform/headless/ManualLocationProvider.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/ui/PngRenderer.hpp"
#include "platform/linux/ui/WebSnapshots.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"
#include "sdktarvo/platform/LocationProvider.hpp"
#include "sdktarvo/viewframe/view/ViewFrameViewControllerLibraryKt.hpp"
#include "toolscreens/QRScannerController.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::WebKitGtkWebView;
using MinimalScreen = minimalviewframe::MinimalViewFrameViewControllerLibrary;
using Values = std::vector<std::string>;


TEST(MinimalScreenE2e, APageUsesTheScreensOperationsCodeFieldAndDirectionsThenCloses) {
    if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
    platform::headless::ScopedLogCapture log;
    prepareWebKitEnvironment();
    auto backend = pageServer();
    auto queue = std::make_shared<GLibMainQueue>();

    auto env = std::make_shared<ui::ScreenEnvironment>();
    env->screen.size = {375, 812};
    env->screen.safeAreaInsets = {44, 0, 34, 0};
    env->screen.applicationFrame = {{0, 44}, {375, 768}};
    env->mainQueue = queue;
    auto camera = std::make_shared<platform::headless::HeadlessCamera>(queue);
    env->videoCamera = camera;
    auto opener = std::make_shared<platform::headless::HeadlessUrlOpener>();
    env->urlOpener = opener;
    auto location = std::make_shared<platform::headless::ManualLocationProvider>();
    location->setAuthorizationStatus(platform::location_authorization::authorizedWhenInUse);
    env->locationProvider = location;
    auto contacts = std::make_shared<platform::headless::InMemoryContactStore>();
    contacts->addContainer({{"Ana", "Ruiz", {"5512345678"}}, {"Luis", "O'Neil", {}}});
    env->contactStore = contacts;
    auto network = std::make_shared<platform::headless::HeadlessNetwork>(queue);
    env->makePathMonitor = [network] { return network->makeMonitor(); };
    std::shared_ptr<WebKitGtkWebView> engine;
    bool loaded = false;
    std::vector<Values> answers;
    env->makeWebView = [&] {
        engine = std::make_shared<WebKitGtkWebView>();
        engine->addScriptMessageHandler("loaded",
                                        [&](const platform::ScriptMessage&) { loaded = true; });
        engine->addScriptMessageHandler("answers", [&](const platform::ScriptMessage& m) {
            answers.push_back(foundation::record::read<Values>(m.body.text()));
        });
        return engine;
    };
    const auto pageCall = [&](const std::string& script, std::size_t count) -> Values {
        engine->evaluateJavaScript(script);
        EXPECT_TRUE(queue->runUntil([&] { return answers.size() >= count; }, kBound)) << script;
        return answers.size() >= count ? answers[count - 1] : Values{};
    };
    const auto operation = [](const std::string& type, const std::string& id) {
        return "call('minimal', 'executeViewFunctionality', {typeOperation: '" + type + "'}, '" +
               id + "')";
    };

    {
        ui::testing::NavigationHostWindow shown(env);
        const std::string configuration =
            R"j({"url":")j" + backend->baseUrl() +
            R"j(/pages/minimal.html","topBar":{"backgroundColor":"RGBA(0.1, 0.1, 0.1, 1.0)","textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)"}})j";
        auto screen = std::make_shared<MinimalScreen>(*viewframe::createEmptyNSEncoder(), env);
        screen->customInit(configuration, shown.host, false, std::string("/pagos/inicio"));
        shown.host->view()->addSubview(screen->view());
        shown.window.layoutIfNeeded();
        WebViewWindow gtkWindow(*engine, 375, 734);
        ASSERT_TRUE(queue->runUntil([&] { return loaded; }, kBound));

        // The page is ready: it gets its start path.
        const auto redirect =
            pageCall("window.webkit.messageHandlers.appLoadFinish.postMessage('app-1')", 1);
        EXPECT_EQ(redirect, (Values{"redirect", R"({"key":"/pagos/inicio"})"}));

        // A code scanned from the camera's frame.
        engine->evaluateJavaScript(operation("scanCode", "scan-1"));
        ASSERT_TRUE(
            queue->runUntil([&] { return screen->presentedViewController() != nullptr; }, kBound));
        camera->deliver(tarvo::testing::codeFrame(ZXing::BarcodeFormat::QRCode, "REF-2026-77"));
        ASSERT_TRUE(queue->runUntil([&] { return answers.size() >= 2; }, kBound));
        EXPECT_EQ(answers[1], (Values{"ok", "scan-1", R"({"data":"REF-2026-77"})"}));
        queue->runUntil([&] { return screen->presentedViewController() == nullptr; }, kBound);

        // Contacts (base64 of the list) and the location permission.
        const auto contactsAnswer = pageCall(operation("getContacts", "c-1"), 3);
        ASSERT_EQ(contactsAnswer.size(), 3U);
        EXPECT_EQ(contactsAnswer[1], "c-1");
        EXPECT_TRUE(contactsAnswer[2].starts_with(R"({"data":")")) << contactsAnswer[2];
        EXPECT_EQ(pageCall(operation("getStatusPermissionGps", "g-1"), 4),
                  (Values{"ok", "g-1", "true"}));

        // Six digits typed into the code field reach the page as "setOTP".
        pageCall(operation("setTextFieldProperties", "t-1"), 5);
        screen->textField()->becomeFirstResponder();
        for (const char* typed : {"4", "48", "482", "4829", "48291", "482913"}) {
            screen->textField()->edit(typed);
        }
        ASSERT_TRUE(queue->runUntil([&] { return answers.size() >= 6; }, kBound));
        EXPECT_EQ(answers[5], (Values{"event", "setOTP", R"({"code":"482913"})"}));
        EXPECT_FALSE(screen->textField()->isFirstResponder());

        // Directions open in the outside map app.
        EXPECT_EQ(pageCall("call('minimal', 'openLocation', {appName: 'GOOGLE_MAPS', "
                           "originLatitude: '19.43', originLongitude: '-99.13', "
                           "destinationLatitude: '19.40', destinationLongitude: '-99.17', "
                           "travelmode: 'driving'}, 'd-1')",
                           7),
                  (Values{"ok", "d-1", R"({"status":"OK"})"}));
        ASSERT_EQ(opener->opened().size(), 1U);
        EXPECT_TRUE(opener->opened()[0].starts_with("https://www.google.com/maps/dir/"))
            << opener->opened()[0];

        // The chrome with the page, for a person to look at.
        shown.window.layoutIfNeeded();
        platform::linux_impl::WebSnapshots pictures(env->imageCodec);
        bool collected = false;
        pictures.collect(shown.window, [&] { collected = true; });
        ASSERT_TRUE(queue->runUntil([&] { return collected; }, kBound));
        const auto path = std::filesystem::path(TARVO_E2E_OUTPUT) / "minimal_screen_page.png";
        ASSERT_TRUE(platform::linux_impl::PngRenderer(2.0, pictures.lookup())
                        .render(shown.window, path.string()));

        // Close: both topics go and the host's stack pops to its root.
        screen->vFrame()->closeButton()->tap();
        EXPECT_EQ(shown.navigation->viewControllers().size(), 1U);
        EXPECT_TRUE(log->contains("NativeOperationsObserver:::unsubscribe EXECUTE_Minimal_View") ||
                    log->contains("SubscriptionObserver:::unsubscribe EXECUTE_Minimal_View"));
        EXPECT_TRUE(log->contains("SubscriptionObserver:::unsubscribe OTP_CONFIRMATION_RESPONSE"));
        EXPECT_FALSE(log->contains("482913"));
    }
    queue->runUntil([] { return false; }, 50ms);  // let cancelled work finish
}

}  // namespace
}  // namespace tarvo::e2e
