// openMicroApplication from the host facade, end to end: the library started by initSDK on the
// GLib main queue over a fresh data directory (SQLite), libcurl against the loopback mock's
// identity and catalogue backends (the catalogue answering from a copy of the mock's data files
// whose micro-app lives on the mock's page route), and the classic frame opening the
// micro-app's page in WebKitGTK inside the host's controller in a GTK window under Xvfb. Once
// the page has reported that it loaded, opening it again finds it open in the catalogue: the
// host hears false, and the micro-app is closed and opened afresh in a second screen. A PNG of
// the window with the page is written for a person to look at.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ClassicPages.hpp"
#include "FacadeHarness.hpp"
#include "WebKitHarness.hpp"
#include "bus/service/Bus.hpp"
#include "facade/ActivityWrapper.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/GLibTimerScheduler.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/GtkWindowHost.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"

namespace tarvo::e2e {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using facade::ActivityWrapper;
using facade::SDKTarvoApi;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::GtkWindowHost;
using platform::linux_impl::WebKitGtkWebView;
using Screen = viewframe::ViewFrameViewControllerLibrary;
using Topics = std::vector<std::string>;

// The address of the page `engine` shows.
std::string addressOf(WebKitGtkWebView& engine, GLibMainQueue& queue) {
    std::optional<std::string> address;
    engine.evaluateJavaScript("location.href", [&](auto result, auto) {
        address = result ? result->text() : "<none>";
    });
    EXPECT_TRUE(queue.runUntil([&] { return address.has_value(); }, kPageBound));
    return address.value_or("<none>");
}

// The classic screens on the host's view, bottom to top.
std::vector<std::shared_ptr<Screen>> classicScreensOn(ui::ViewController& host) {
    std::vector<std::shared_ptr<Screen>> screens;
    for (const auto& view : host.view()->subviews()) {
        if (auto screen = std::dynamic_pointer_cast<Screen>(view->viewController())) {
            screens.push_back(screen);
        }
    }
    return screens;
}

TEST(OpenMicroApplicationE2e, TheCataloguesMicroAppOpensInTheClassicFrameAndReopensWhenOpen) {
    if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
    platform::headless::ScopedLogCapture log;
    prepareWebKitEnvironment();
    gtk_init();  // the window host comes before any web view

    tarvo::testing::TempDirectory data;
    tarvo::testing::TempDirectory catalogueData;
    auto backend = pageServer();
    const std::string pageUrl = backend->baseUrl() + "/pages/classic-1.html";
    serveIdentityAndCatalogue(*backend, catalogueData.path() / "data", pageUrl);

    // The library as a host starts it.
    auto queue = std::make_shared<GLibMainQueue>();
    const facade::StartSettings settings = startSettings(backend->baseUrl(), data.path(), queue);
    appmanagement::DBHelper helper(data.path());
    SDKTarvoApi& api = SDKTarvoApi::shared();
    const facade::InitResult started = api.initSDK(helper, settings);
    ASSERT_TRUE(started.ok()) << started.failure->text();
    EXPECT_TRUE(fs::exists(helper.databasePath()));

    std::string failure;
    const auto token = await(*queue, api.login("demo.user", "Secreto123"), failure);
    ASSERT_TRUE(token && *token) << failure;
    const auto list = await(*queue, api.getMyApplications(kDataOrganization), failure);
    ASSERT_TRUE(list && *list) << failure;
    ASSERT_NE((*list)->find(pageUrl), std::string::npos) << **list;

    // The host's window: a home screen and, pushed over it, the controller the micro-app opens on.
    PageReports reports;
    std::vector<std::shared_ptr<WebKitGtkWebView>> engines;
    auto env = std::make_shared<ui::ScreenEnvironment>();
    env->screen.size = {375, 667};
    env->screen.safeAreaInsets = {20, 0, 0, 0};
    env->timers = std::make_shared<platform::linux_impl::GLibTimerScheduler>();
    env->mainQueue = queue;
    env->makeWebView = [&] {
        auto engine = std::make_shared<WebKitGtkWebView>();
        reports.collect(*engine);
        engines.push_back(engine);
        return engine;
    };
    auto home = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    auto navigation = ui::NavigationController::make(home, env);
    ui::Window window(env);
    window.setRootViewController(navigation);
    auto host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    navigation->pushViewController(host, false);
    GtkWindowHost windowHost(
        window, [](platform::WebView& v) { return platform::linux_impl::gtkWidgetOf(v); });
    windowHost.show();

    // Every catalogue request of the opening and of the frame's handshake, in order. The bus
    // keeps its interceptors for the thread's life, so they hold what they record.
    const auto recorded = std::make_shared<std::pair<Topics, std::vector<std::string>>>();
    Topics& topics = recorded->first;
    std::vector<std::string>& instances = recorded->second;  // each recorded instance's parameters
    for (const char* topic : {"OPEN_APPLICATION", "CLOSE_APPLICATION", "SET_ID_OPEN_APPLICATION"}) {
        bus::Bus::bus().intercept(topic, 0, [recorded, topic](const bus::RequestMessage& request) {
            recorded->first.push_back(topic);
            if (recorded->first.back() == "SET_ID_OPEN_APPLICATION") {
                recorded->second.push_back(request.parameters().value_or(""));
            }
            return foundation::rx::Single<bus::ResponseMessage>::just(
                bus::ResponseMessage(request.id()));
        });
    }

    // Not open yet: the launch configuration comes, and the page opens in the classic frame.
    const auto wrapper = std::make_shared<ActivityWrapper>(host);
    const auto opened = await(*queue, api.openMicroApplication(kApp, wrapper, false), failure);
    EXPECT_EQ(opened, std::optional<bool>(true)) << failure;
    EXPECT_EQ(topics, Topics{"OPEN_APPLICATION"});
    auto screens = classicScreensOn(*host);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens[0]->payload().find(pageUrl), std::string::npos) << screens[0]->payload();
    windowHost.refresh();
    const auto page = reports.await(*queue, "page");
    ASSERT_TRUE(page) << "the micro-app's page never loaded";
    EXPECT_EQ(reports.all[*page].first, "1");
    ASSERT_EQ(engines.size(), 1u);
    EXPECT_EQ(addressOf(*engines[0], *queue), pageUrl);

    // The page reports that it has loaded: the catalogue records the frame's instance, "xxx" for
    // every screen the facade builds, and hands the page its boot information.
    std::size_t mark = reports.all.size();
    engines[0]->evaluateJavaScript(std::string("reportLoaded('") + kApp + "')");
    const auto boot = reports.await(*queue, "event", mark);
    ASSERT_TRUE(boot) << "no boot information reached the page";
    EXPECT_EQ(reports.all[*boot].first, "sendBootInformation");
    EXPECT_TRUE(nlohmann::json::parse(reports.all[*boot].second).contains("profileInformation"))
        << reports.all[*boot].second;
    EXPECT_EQ(topics, (Topics{"OPEN_APPLICATION", "SET_ID_OPEN_APPLICATION"}));
    ASSERT_EQ(instances.size(), 1u);
    const auto instance = nlohmann::json::parse(instances[0]);
    EXPECT_EQ(instance.value("idApp", ""), kApp) << instances[0];
    EXPECT_EQ(instance.value("idOpen", ""), ActivityWrapper::kClassicInstanceId) << instances[0];
    writeWindowPng(windowHost, *queue,
                   inWindow(*engines[0], *screens[0]->webView(), *queue, "#greeting"),
                   kPageBackground, "facade_open_micro_application.png");

    // Open again: the catalogue answers that it is open, the host hears false, and the
    // micro-app is closed and opened afresh in a new screen over the first one.
    topics.clear();
    const auto first = screens[0];
    const auto again = await(*queue, api.openMicroApplication(kApp, wrapper, false), failure);
    EXPECT_EQ(again, std::optional<bool>(false)) << failure;
    ASSERT_TRUE(queue->runUntil([&] { return classicScreensOn(*host).size() == 2; }, kPageBound))
        << "the micro-app was not opened afresh";
    EXPECT_EQ(topics, (Topics{"OPEN_APPLICATION", "CLOSE_APPLICATION", "OPEN_APPLICATION"}));
    screens = classicScreensOn(*host);
    EXPECT_EQ(screens[0], first);
    windowHost.refresh();
    mark = reports.all.size();
    ASSERT_TRUE(reports.await(*queue, "page", mark)) << "the reopened page never loaded";
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_EQ(addressOf(*engines[1], *queue), pageUrl);

    // The launch configurations went through the log masked: the session token never shows.
    const std::string accessToken =
        nlohmann::json::parse(**token).at("access_token").get<std::string>();
    for (const auto& line : log->lines()) {
        EXPECT_EQ(line.find(accessToken), std::string::npos) << line;
    }
    windowHost.refresh();
    queue->runUntil([] { return false; }, std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace tarvo::e2e
