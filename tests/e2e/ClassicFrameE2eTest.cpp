// The classic frame in WebKitGTK under Xvfb, built as the host facade builds it: the launch
// configuration comes from OPEN_APPLICATION of the real catalogue (temporary database, libcurl
// against the loopback mock, the GLib main queue), and the screen, made from an empty coder
// and customInit with the open id "xxx", shows its view inside a host controller that sits in
// a navigation controller, in a GTK window. The mock serves a two-page micro-app whose pages
// hand everything the frame gives them to the test's "report" handler.
#include <gtest/gtest.h>

#include <cairo.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CatalogueHarness.hpp"
#include "CatalogueScene.hpp"
#include "ClassicPages.hpp"
#include "WebKitHarness.hpp"
#include "bus/BusTestSupport.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/GLibTimerScheduler.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/GtkWindowHost.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"
#include "viewframe/imagenative/Base64.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using appmanagement::scenario::FakeCatalogue;
using appmanagement::scenario::kOrganization;
using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::rx::Single;
using platform::ScriptMessage;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::GtkWindowHost;
using platform::linux_impl::WebKitGtkWebView;
using Screen = viewframe::ViewFrameViewControllerLibrary;


// What the signed-in user's session answers the catalogue.
constexpr char kToken[] = "e2e-session-token";
constexpr char kUserInfo[] = R"({"sub":"s-1","username":"ana","name":"Ana"})";

// A state with quotes of both kinds, a backslash and a line break: all must reach the page.
const std::string kSaved = "Dijo \"hola\" y 'adiós' \\ ñ\nsegunda línea";

// A small logo for the top bar, drawn here, as base64 PNG text.
std::string logoBase64() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 132, 36);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 0.8, 0.1);
    cairo_arc(cr, 18, 18, 15, 0, 6.2832);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, 40, 25);
    cairo_show_text(cr, "Recargas");
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return viewframe::encodeBase64(png);
}

// A launch configuration envelope as the configuration backend sends it.
std::string configurationOf(const std::string& idApp, const std::string& icon) {
    nlohmann::json data = {
        {"topBar",
         {{"backgroundColor", "RGBA(0.1, 0.4, 0.8, 1.0)/#1a66cc"},
          {"textStyle", "RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff"},
          {"titleText", "Recargas"}}},
        {"profileInformation", {{"requiredApproval", false}, {"profileInformation", {"name"}}}},
        {"functionalAccess", nlohmann::json::array()},
        {"url", ""}};
    if (!icon.empty()) {
        data["icon"] = icon;
        data["iconMime"] = "image/png";
    }
    return nlohmann::json{{"id", idApp}, {"hash", "h-" + idApp}, {"data", data}}.dump();
}

// Everything the suite's tests share: the page and catalogue backend, the main queue, the
// catalogue with its apps listed, and the screens' environment, served on the main thread's bus
// (the screens publish there), so all of it is made once, and taken back with the suite.
struct World {
    World() {
        prepareWebKitEnvironment();
        gtk_init();  // the window host comes before any web view
        backend = pageServer();
        catalogue = std::make_unique<FakeCatalogue>(*backend);
        queue = std::make_shared<GLibMainQueue>();
        realCatalogue = std::make_unique<RealCatalogue>(queue, backend->baseUrl(), kOrganization);
        auto& bus = bus::Bus::bus();
        bus.subscribe("getToken", [](const RequestMessage& request) {
            return Single<ResponseMessage>::just(ResponseMessage(request.id(), kToken));
        });
        bus.subscribe("getUserInfo", [](const RequestMessage& request) {
            return Single<ResponseMessage>::just(ResponseMessage(request.id(), kUserInfo));
        });

        std::vector<appmanagement::App> apps;
        for (const auto& [id, icon] : {std::pair<std::string, std::string>{"app-titulo", ""},
                                       {"app-logo", logoBase64()},
                                       {"app-sin-barra", ""},
                                       {"app-limite", ""},
                                       {"app-texto", ""}}) {
            auto app = appmanagement::scenario::listed(id, "Recargas");
            app.url = backend->baseUrl() + "/pages/classic-1.html";
            apps.push_back(app);
            catalogue->setConfiguration(id, configurationOf(id, icon));
        }
        catalogue->setUserList("ana", kOrganization, apps);
        ask("GET_APPLICATIONS", "a1",
            nlohmann::json{{"userId", "ana"}, {"organizationId", kOrganization}}.dump());

        env->screen.size = {375, 667};
        env->screen.safeAreaInsets = {20, 0, 0, 0};
        env->timers = std::make_shared<platform::linux_impl::GLibTimerScheduler>();
        env->mainQueue = queue;
        env->staticFilesOrigin = backend->baseUrl();
        env->makeWebView = [this] {
            auto engine = std::make_shared<WebKitGtkWebView>();
            reports.collect(*engine);
            engines.push_back(engine);
            return engine;
        };
    }

    // What the world serves on the bus; made first, so it goes last.
    bus::testing::SubscriptionsTakenBack servedHere;

    // Publishes on the main thread's bus and runs the main queue until the one answer.
    ResponseMessage ask(const std::string& topic, const std::string& id, const std::string& parameters) {
        auto answers = std::make_shared<std::vector<ResponseMessage>>();
        const RequestMessage request(id, std::nullopt, parameters);
        bus::Bus::bus().publishAsync(topic, request).subscribe(
            [answers](const ResponseMessage& answer) { answers->push_back(answer); });
        EXPECT_TRUE(queue->runUntil([&] { return !answers->empty(); }, kBound)) << topic;
        return answers->empty() ? ResponseMessage() : answers->front();
    }

    std::unique_ptr<mockbackend::MockBackend> backend;
    std::unique_ptr<FakeCatalogue> catalogue;
    std::shared_ptr<GLibMainQueue> queue;
    std::unique_ptr<RealCatalogue> realCatalogue;
    std::shared_ptr<ui::ScreenEnvironment> env = std::make_shared<ui::ScreenEnvironment>();
    // Every web view a screen made; kept, so that a page outlives its screen.
    std::vector<std::shared_ptr<WebKitGtkWebView>> engines;
    PageReports reports;
};

class ClassicFrameE2e : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { world.reset(); }

    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        if (!world) world = std::make_unique<World>();
        w = world.get();
        w->reports.all.clear();
        auto home = std::make_shared<ui::ViewController>(*ui::Coder::empty(), w->env);
        home->view()->backgroundColor = ui::Color{0.93, 0.95, 0.98, 1.0};
        navigation = ui::NavigationController::make(home, w->env);
        window = std::make_unique<ui::Window>(w->env);
        window->setRootViewController(navigation);
        auto host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), w->env);
        navigation->pushViewController(host, false);
        hostController = host;  // from now on the navigation controller holds the host
        windowHost = std::make_unique<GtkWindowHost>(
            *window, [](platform::WebView& v) { return platform::linux_impl::gtkWidgetOf(v); });
        windowHost->show();
    }

    void TearDown() override {
        if (!w) return;
        windowHost.reset();
        window.reset();
        navigation.reset();
        w->queue->runUntil([] { return false; }, 50ms);  // let cancelled work finish
    }

    // As the host facade opens a micro-app: its launch configuration from the catalogue, a
    // screen from an empty coder, customInit, and the screen's view in the host's view.
    std::weak_ptr<Screen> open(const std::string& idApp, bool disableTopBar) {
        const auto opened = w->ask("OPEN_APPLICATION", "o-" + idApp,
                                   nlohmann::json{{"idApp", idApp}}.dump());
        const std::string configuration = opened.result().value_or("");
        EXPECT_NE(configuration.find("classic-1.html"), std::string::npos) << configuration;
        auto screen = std::make_shared<Screen>(*viewframe::createEmptyNSEncoder(), w->env);
        screen->customInit(configuration, "xxx", hostController.lock(), disableTopBar);
        hostController.lock()->view()->addSubview(screen->view());
        windowHost->refresh();
        return screen;
    }

    // Waits for the next report of `kind` after the `from`-th, and answers its index.
    std::optional<std::size_t> awaitReport(const std::string& kind, std::size_t from = 0) {
        return w->reports.await(*w->queue, kind, from);
    }

    bool goBackShown(Screen& screen) { return !screen.vFrame()->goBackButton()->hidden; }

    // Waits until the chrome's go-back button is `shown`.
    bool awaitGoBack(Screen& screen, bool shown) {
        return w->queue->runUntil([&] { return goBackShown(screen) == shown; }, kBound);
    }

    // Where the element `selector` of the page shows in the window.
    ui::Point inWindow(Screen& screen, const std::string& selector) {
        return e2e::inWindow(*w->engines.back(), *screen.webView(), *w->queue, selector);
    }

    void writeWindowPng(ui::Point at, const std::vector<int>& colour, const std::string& name) {
        e2e::writeWindowPng(*windowHost, *w->queue, at, colour, name);
    }
    // A window PNG once the page's background shows.
    void writeWindowPng(Screen& screen, const std::string& name) {
        writeWindowPng(inWindow(screen, "html"), kPageBackground, name);
    }

    static inline std::unique_ptr<World> world;
    World* w = nullptr;
    std::shared_ptr<ui::NavigationController> navigation;
    std::weak_ptr<ui::ViewController> hostController;
    std::unique_ptr<ui::Window> window;
    std::unique_ptr<GtkWindowHost> windowHost;
    platform::headless::ScopedLogCapture log;
};

TEST_F(ClassicFrameE2e, TheMicroAppLoadsCallsTheCatalogueAndTheScreenGoesWhenClosed) {
    std::weak_ptr<Screen> weak = open("app-titulo", false);
    auto screen = weak.lock();
    ASSERT_TRUE(screen);
    const auto engine = w->engines.back();

    // Before the page reports that it has loaded, the history timer drives the go-back button.
    ASSERT_TRUE(awaitReport("page"));
    EXPECT_EQ(w->reports.all.back().first, "1");
    ASSERT_TRUE(awaitGoBack(*screen, false)) << "one history entry: hidden";
    std::size_t mark = w->reports.all.size();
    engine->evaluateJavaScript("document.getElementById('next').click()");
    ASSERT_TRUE(awaitReport("page", mark));
    EXPECT_EQ(w->reports.all.back().first, "2");
    ASSERT_TRUE(awaitGoBack(*screen, true)) << "two history entries: shown";

    // A person's tap on go-back walks the page's history.
    mark = w->reports.all.size();
    EXPECT_EQ(windowHost->click(centreOf(*screen->vFrame()->goBackButton())),
              screen->vFrame()->goBackButton());
    ASSERT_TRUE(awaitReport("page", mark));
    EXPECT_EQ(w->reports.all.back().first, "1");
    EXPECT_TRUE(log->contains("#### ViewFrameViewController backAction"));

    // The page reports that it has loaded: the timer stops, the button hides, and the
    // catalogue's boot information reaches the page within the handshake.
    mark = w->reports.all.size();
    engine->evaluateJavaScript("reportLoaded('app-titulo')");
    const auto boot = awaitReport("event", mark);
    ASSERT_TRUE(boot);
    EXPECT_EQ(w->reports.all[*boot].first, "sendBootInformation");
    EXPECT_EQ(nlohmann::json::parse(w->reports.all[*boot].second)["profileInformation"],
              nlohmann::json::parse(R"({"name":"Ana"})"));
    EXPECT_FALSE(goBackShown(*screen));
    EXPECT_FALSE(screen->timer().isLooping());

    // A topic through "_tarvoBridge_": the state the page saves comes back to it intact.
    const std::string saved = foundation::json::jsStringLiteral(
        nlohmann::json{{"idState", "saludo"}, {"state", kSaved}}.dump(), foundation::json::JsQuote::Single);
    mark = w->reports.all.size();
    engine->evaluateJavaScript("callTopic('f1', 'SET_STATE', " + saved + ")");
    ASSERT_TRUE(awaitReport("success", mark));
    EXPECT_EQ(w->reports.all.back().first, "f1");
    mark = w->reports.all.size();
    engine->evaluateJavaScript(R"(callTopic('f2', 'GET_STATE', '{"idState":"saludo"}'))");
    const auto answer = awaitReport("success", mark);
    ASSERT_TRUE(answer);
    EXPECT_EQ(w->reports.all[*answer].first, "f2");
    EXPECT_EQ(nlohmann::json::parse(w->reports.all[*answer].second),
              (nlohmann::json{{"id", "saludo"}, {"data", kSaved}}));
    writeWindowPng(inWindow(*screen, "#saved"), {0xe6, 0xf6, 0xec}, "classic_frame_title.png");

    // Close pops the host; with it goes the host's hierarchy and the screen.
    const ui::Point closeAt = centreOf(*screen->vFrame()->closeButton());
    screen.reset();
    EXPECT_NE(windowHost->click(closeAt), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(hostController.expired());
    EXPECT_TRUE(log->contains("####  ViewFrameViewController viewFrameCloseAction, "
                              "navigationController.popToRootViewControllerAnimated executed"));

    // An event for the frame's instance reaches no page any more; the page itself is still
    // there and answers the test.
    std::size_t answers = 0;
    try {
        answers = bus::Bus::bus()
                      .publish("MICROAPP_EVENTS",
                               RequestMessage("e1", R"({"instanceId":"xxx","eventName":"ping"})", "{}"))
                      .value()
                      ->size();
    } catch (const foundation::Failure&) {
        // nobody serves the topic any more
    }
    EXPECT_EQ(answers, 0U);
    mark = w->reports.all.size();
    engine->evaluateJavaScript("report('marker')");
    ASSERT_TRUE(awaitReport("marker", mark));
    for (std::size_t i = mark; i < w->reports.all.size(); ++i) {
        EXPECT_NE(w->reports.all[i].kind, "event");
    }

    // No log line shows the session token.
    for (const auto& line : log->lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

// A page may write a request by hand, a JSON text whose string holds a lone surrogate that
// JSON.stringify would have escaped: it is read whole, the lone half as U+FFFD, and answered.
TEST_F(ClassicFrameE2e, ARequestWrittenByHandWithALoneSurrogateIsReadWholeAndAnswered) {
    const bus::testing::SubscriptionsTakenBack servedHere;
    std::vector<std::string> heard;
    bus::Bus::bus().subscribe("E2E_WHOLE_TEXT", [&](const RequestMessage& request) {
        heard.push_back(request.parameters().value_or("null"));
        return Single<ResponseMessage>::just(ResponseMessage(request.id(), "heard"));
    });
    auto screen = open("app-texto", false).lock();
    ASSERT_TRUE(awaitReport("page"));
    const auto engine = w->engines.back();
    const std::size_t mark = w->reports.all.size();
    engine->evaluateJavaScript(
        R"(window.webkit.messageHandlers._tarvoBridge_.postMessage('{"identifierFunction":"w1",)"
        R"("operationName":"E2E_WHOLE_TEXT","operationParameters":"a\udc00"}'))");
    const auto answer = awaitReport("success", mark);
    ASSERT_TRUE(answer) << "the request was not answered";
    EXPECT_EQ(w->reports.all[*answer].first, "w1");
    EXPECT_EQ(w->reports.all[*answer].second, "heard");
    EXPECT_EQ(heard, std::vector<std::string>{"a\ufffd"});
}

TEST_F(ClassicFrameE2e, ALogoInTheBarOrNoBarAtAll) {
    {
        auto screen = open("app-logo", false).lock();
        ASSERT_TRUE(awaitReport("page"));
        ASSERT_TRUE(awaitGoBack(*screen, false));
        EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(
            screen->vFrame()->stackView()->arrangedSubviews().at(2)));
        writeWindowPng(*screen, "classic_frame_logo.png");
        screen->viewFrameCloseAction();
    }
    w->reports.all.clear();
    auto host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), w->env);
    navigation->pushViewController(host, false);
    hostController = host;
    host.reset();
    auto screen = open("app-sin-barra", true).lock();
    ASSERT_TRUE(awaitReport("page"));
    EXPECT_EQ(screen->webView()->frame, screen->view()->bounds());
    writeWindowPng(*screen, "classic_frame_no_bar.png");
}

// A body whose array claims an endless length: the page hears a whole size, one line says so,
// and the page's next request is answered.
TEST_F(ClassicFrameE2e, AnEndlessBodyIsRefusedWithAWholeSizeAndTheNextRequestIsAnswered) {
    auto screen = open("app-limite", false).lock();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(awaitReport("page"));
    const auto engine = w->engines.back();
    const std::size_t limit = platform::SdkConfig{}.maxBridgeMessageBytes;
    EXPECT_EQ(awaitResult(*engine, *w->queue, postScript(kEndlessArray, limit, "_tarvoBridge_")),
              tooLarge(kLongestArrayLeast, limit, true).text());
    EXPECT_TRUE(w->queue->runUntil(
        [&] {
            return log->hasLine(refusedLine(kLongestArrayLeast, limit, true, "_tarvoBridge_"));
        },
        kBound));
    const std::size_t mark = w->reports.all.size();
    engine->evaluateJavaScript(
        R"(callTopic('f3', 'SET_STATE', '{"idState":"after","state":"s"}'))");
    const auto answer = awaitReport("success", mark);
    ASSERT_TRUE(answer) << "the next request was not answered";
    EXPECT_EQ(w->reports.all[*answer].first, "f3");
    EXPECT_EQ(linesHolding(log->lines(), "WebView: refused"), 1u);
}

}  // namespace
}  // namespace tarvo::e2e
